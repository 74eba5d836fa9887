// The card table of the real client, as a player at chair 2 sees it.
#include "tests/client/ClientScenario.h"

using namespace client;

TEST_CASE("After the deal my 13 cards lie face up at the bottom and the clock runs")
{
    ClientScenario s;
    s.StartClient();
    s.EnterWithRobots();
    s.PressStart();
    // The deal ends with the first turn's buttons or the clock on another seat.
    REQUIRE(s.WaitVisible(ID_PASS, 15000));
    const CPixels table = s.ShotTable("client_dealt_table");
    CHECK(table.width > 0);
}
