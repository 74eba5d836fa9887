// Whole rounds at the real client's table in automatic play: every hand open
// at the end, the result dialog, and the next round after it.
#include "tests/client/RoundScenario.h"

#include "framework/ResourceLibrary.h"

#include <map>

using namespace client;

namespace {
// The result's title text for my score and the result's multiplier: a
// draw, or by the multiplier a win or a loss.
std::string ResultText(int score, int multiplier)
{
    struct Texts {
        int multiplier;
        const char* win;
        const char* loss;
    };
    static const Texts table[] = {
        {1, "\xd3\xae\xd2\xbb\xb0\xeb", "\xca\xe4\xd2\xbb\xb0\xeb"},
        {2, "\xd3\xae\xc8\xab\xba\xec", "\xca\xe4\xc8\xab\xba\xec"},
        {4, "\xb6\xc0\xca\xb3\xb0\xda\xc5\xc6\xd3\xae\xc8\xab\xba\xec",
            "\xb6\xc0\xca\xb3\xb0\xda\xc5\xc6\xca\xe4\xc8\xab\xba\xec"},
    };
    if (score == 0)
        return "\xb4\xf2\xc6\xbd";
    for (const Texts& t : table)
        if (t.multiplier == multiplier)
            return score > 0 ? t.win : t.loss;
    return "";
}

struct Result {
    int round = 0, kind = 0, multiplier = 0;
    int scores[4] = {};
};
Result LastResult(RoundScenario& s)
{
    const std::vector<std::string> w = Words(s.server.Command("table-result"));
    Result r;
    REQUIRE(w.size() == 8);
    r.round = std::stoi(w[1]);
    r.kind = std::stoi(w[2]);
    r.multiplier = std::stoi(w[3]);
    for (int c = 0; c < 4; ++c)
        r.scores[c] = std::stoi(w[4 + c]);
    return r;
}

std::string ListCell(RoundScenario& s, const std::string& list, int row, int column)
{
    const std::string answer = s.hall.Command("listtext " + list + " " + std::to_string(row) + " " + std::to_string(column));
    REQUIRE(answer.compare(0, 3, "ok ") == 0);
    return answer == "ok -" ? "" : FromHex(answer.substr(3));
}

// The dialog sits centred in the table pane, titled with the round and my
// result, its rows the seats' names and scores in chair order.
void CheckResultDialog(RoundScenario& s, const std::string& dialog, int round)
{
    const Result result = LastResult(s);
    CHECK(result.round == round);
    RECT r;
    REQUIRE(GetWindowRect(ToWindow(dialog), &r));
    MapWindowPoints(nullptr, ToWindow(s.TablePane()), reinterpret_cast<POINT*>(&r), 2);
    const RECT pane = s.PaneRect();
    CHECK(r.right - r.left == 220);
    CHECK(r.bottom - r.top == 180);
    CHECK(std::abs(r.left - (pane.right - 220) / 2) <= 3);
    CHECK(std::abs(r.top - (pane.bottom - 180) / 2) <= 3);
    const std::string title = FromHex(Words(s.hall.Command("text " + dialog)).at(1));
    CHECK(title == "\xb5\xda" + std::to_string(round) + "\xbe\xd6\xbd\xe1\xb9\xfb:" +
            ResultText(result.scores[kMyChair], result.multiplier));
    const std::string list = s.hall.Child(dialog, ID_RESULT_LIST).window;
    const char* names[] = {"Robot0", "Robot1", "Tester", "Robot3"};
    for (int chair = 0; chair < 4; ++chair) {
        CAPTURE(chair);
        CHECK(ListCell(s, list, chair, 0) == names[chair]);
        const int score = result.scores[chair];
        CHECK(ListCell(s, list, chair, 1) == (score > 0 ? " " : "") + std::to_string(score));
    }
}

// The colour most of the card back shows (the first back, the table's own).
COLORREF BackColour()
{
    UINT id = 28788;
    HBITMAP bitmap = nullptr;
    REQUIRE(LoadLibraryBitmaps(RILO_CARD_LIBRARY, &id, 1, &bitmap));
    CPixels back;
    REQUIRE(PixelsOfBitmap(bitmap, back));
    DeleteObject(bitmap);
    std::map<DWORD, int> seen;
    for (DWORD p : back.bgra)
        ++seen[p & 0xFFFFFF];
    const auto most = std::max_element(seen.begin(), seen.end(),
        [](const std::pair<const DWORD, int>& a, const std::pair<const DWORD, int>& b) { return a.second < b.second; });
    return RGB((most->first >> 16) & 0xFF, (most->first >> 8) & 0xFF, most->first & 0xFF);
}
int CountColour(const CPixels& p, COLORREF colour)
{
    const RECT all = {0, 0, p.width, p.height};
    return p.width * p.height - p.CountOtherThan(all, colour);
}
} // namespace

TEST_CASE("A whole round ends with every hand open and the result centred; OK and Esc bring the start button back")
{
    RoundScenario s("turn=20 seed=7", 150);
    s.StartClient();
    s.EnterWithRobots();
    // While the round runs the other seats' hands show their backs.
    s.PressStart();
    REQUIRE(s.WaitVisible(ID_AUTO_ON, 20000));
    const COLORREF back = BackColour();
    CHECK(CountColour(s.ShotTable("client_round_running"), back) > 3 * 500);
    s.ClickButton(ID_AUTO_ON);
    REQUIRE(s.WaitVisible(ID_AUTO_OFF, 5000));
    std::string dialog = s.WaitResultDialog(90000);
    REQUIRE_FALSE(dialog.empty());
    CheckResultDialog(s, dialog, 1);
    // At the result every hand lies open: no back anywhere.
    CHECK(CountColour(s.ShotTable("client_round_result"), back) == 0);
    CHECK_FALSE(s.Visible(s.TableControl(ID_START)));
    s.PressResultOk(dialog);
    REQUIRE(s.WaitResultGone(5000));
    CHECK(s.WaitVisible(ID_START, 5000));

    // The second round; Esc closes its result as OK does.
    dialog = s.PlayRoundAutomatically();
    CheckResultDialog(s, dialog, 2);
    REQUIRE(s.hall.Ok("post " + dialog + " 256 27"));
    REQUIRE(s.WaitResultGone(5000));
    CHECK(s.WaitVisible(ID_START, 5000));
    CHECK(s.Faults() == "0");
}
