// The URL opener hands URLs to the tests' browser, the URL recorder of the
// prefix; nothing else is started.
#include "framework/UrlOpener.h"
#include "tests/afx/AfxTestSupport.h"
#include "tests/framework/TestAppServices.h"

#include <doctest.h>

#include <shellapi.h>

namespace {
// The recorder's command line ends with the URL as one parameter.
bool EndsWithParameter(const std::string& line, const std::string& url)
{
    return line.size() > url.size() && line.compare(line.size() - url.size(), url.size(), url) == 0
        && line[line.size() - url.size() - 1] == ' ';
}
} // namespace

TEST_CASE("The opener gives the named browser the signed URL of a whitelisted host")
{
    CTestAppServices services;
    CUrlRecorderLog log;
    REQUIRE(OpenUrl("http://games.example/result?id=3", URL_OPEN_SIGN));
    REQUIRE(log.WaitForLines(1, 10000));
    const std::string line = log.Lines()[0];
    CHECK_MESSAGE(line.find("iexplore") != std::string::npos, line);
    CHECK_MESSAGE(EndsWithParameter(line, "http://games.example/result?id=3&uid=7&sign=s1gn"), line);

    REQUIRE(OpenUrl("https://elsewhere.example/page", URL_OPEN_SIGN));
    REQUIRE(log.WaitForLines(2, 10000));
    CHECK_MESSAGE(EndsWithParameter(log.Lines()[1], "https://elsewhere.example/page"), log.Lines()[1]);
}

TEST_CASE("The opener starts nothing for a URL it refuses")
{
    CTestAppServices services;
    CUrlRecorderLog log;
    const char* refused[] = {
        "file:///C:/windows/system32/winver.exe", "C:\\windows\\system32\\winver.exe", "winver",
        "http://games.example/\" winver", "http://elsewhere.example/ -new", "vbqold:page",
    };
    for (const char* url : refused)
        CHECK_MESSAGE(!OpenUrl(url, URL_OPEN_SIGN), url);
    CHECK_FALSE(OpenUrl("http://elsewhere.example/", URL_OPEN_LISTED_ONLY));
    // A URL that is opened afterwards is the only line.
    REQUIRE(OpenUrl("http://games.example/", 0));
    REQUIRE(log.WaitForLines(1, 10000));
    PumpFor(500);
    CHECK(log.Lines().size() == 1);
}

TEST_CASE("The system's handler of http and https is the recorder too")
{
    CUrlRecorderLog log;
    REQUIRE(LaunchPreparedUrl("https://games.example/x") != FALSE);
    REQUIRE(log.WaitForLines(1, 10000));
    // The road the opener takes when the named browser cannot be started.
    const HINSTANCE started = ShellExecuteA(nullptr, "open", "http://games.example/y", nullptr, nullptr, SW_SHOWNORMAL);
    CHECK(reinterpret_cast<INT_PTR>(started) > 32);
    REQUIRE(log.WaitForLines(2, 10000));
    const std::string line = log.Lines()[1];
    CHECK_MESSAGE(line.find("urlrecorder") != std::string::npos, line);
    CHECK_MESSAGE(line.find("http://games.example/y") != std::string::npos, line);
}
