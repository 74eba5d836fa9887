/*
 * Exercises the list that matches the hall's answers to waiting queries, and the helper that adds
 * a signed query to a URL. A query goes through three steps: Open gives it a token and ties it to
 * an event, Answer finds it by that token and sets the event through the function given to the
 * list, and End hands back the text and clears the block. FakeEvent objects take the place of
 * Windows events, so sets can be counted. One test runs Answer on a second thread against End.
 */
#include "framework/HallQueries.h"
#include "framework/UrlSchemes.h"

#include <doctest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {
// The test's events: how often each was set, and how often after it was
// closed.
struct FakeEvent {
    std::atomic<int> sets{0};
    std::atomic<bool> closed{false};
    std::atomic<int> setsAfterClose{0};
};

// HANDLE is a plain pointer type, so a FakeEvent's address can travel through the list as an event
// handle and be cast back here.
void SetFake(HANDLE event)
{
    FakeEvent* fake = static_cast<FakeEvent*>(event);
    // Long enough for a query's end that does not wait for the answer to
    // overtake it.
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    // Read after the pause, so an End that returned while this call was under way has had time to
    // see the event marked closed.
    if (fake->closed)
        ++fake->setsAfterClose;
    ++fake->sets;
}

std::vector<BYTE> AnswerBytes(int userId, const std::string& text, DWORD token, size_t size = HALL_QUERY_ANSWER_SIZE)
{
    std::vector<BYTE> answer(size, 0);
    std::memcpy(&answer[0], &userId, 4);
    // A shorter answer carries just the user id, as the text and token may not fit; size must be
    // at least 4.
    if (size >= HALL_QUERY_ANSWER_SIZE) {
        std::memcpy(&answer[HALL_QUERY_TEXT_OFFSET], text.data(), text.size());
        std::memcpy(&answer[HALL_QUERY_TOKEN_OFFSET], &token, 4);
    }
    return answer;
}

bool AllZero(const char* p, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if (p[i])
            return false;
    }
    return true;
}
} // namespace

TEST_CASE("An answer in time ends its query with the text; the query keeps no copy of it")
{
    CHallQueryList queries(SetFake);
    FakeEvent first, second;
    HallQueryBlock* a = queries.Open(1001, &first);
    HallQueryBlock* b = queries.Open(1001, &second);
    REQUIRE(a);
    REQUIRE(b);
    CHECK(a->token != b->token);
    CHECK(queries.GetCount() == 2);

    // Answers find their query by token, in any order.
    std::vector<BYTE> answer = AnswerBytes(1001, "s2", b->token);
    CHECK(queries.Answer(answer.data(), static_cast<DWORD>(answer.size())));
    answer = AnswerBytes(1001, "s1", a->token);
    CHECK(queries.Answer(answer.data(), static_cast<DWORD>(answer.size())));
    CHECK(first.sets == 1);
    CHECK(second.sets == 1);
    CHECK(queries.End(a) == "s1");
    CHECK(queries.End(b) == "s2");
    // The blocks can still be read after End, because they stay in the list until FreeAll.
    CHECK(AllZero(a->answer, sizeof a->answer));
    CHECK(a->ended);
    CHECK(a->event == nullptr);
    CHECK(queries.GetCount() == 2); // listed until the end
    queries.FreeAll();
    CHECK(queries.GetCount() == 0);
}

TEST_CASE("Answers that end no waiting query are dropped without setting an event")
{
    struct Case {
        const char* name;
        int userId;
        bool knownToken;
        size_t size;
        bool ended;
    };
    const Case cases[] = {
        {"short by one byte", 1001, true, HALL_QUERY_ANSWER_SIZE - 1, false},
        {"a token nobody sent", 1001, false, HALL_QUERY_ANSWER_SIZE, false},
        {"after the query ended", 1001, true, HALL_QUERY_ANSWER_SIZE, true},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        CHallQueryList queries(SetFake);
        FakeEvent event;
        HallQueryBlock* block = queries.Open(1001, &event);
        REQUIRE(block);
        // Ending here makes the End at the bottom of the loop the second one for this block, which
        // must again give an empty text.
        if (c.ended)
            CHECK(queries.End(block).IsEmpty());
        const std::vector<BYTE> answer =
            AnswerBytes(c.userId, "late", c.knownToken ? block->token : block->token + 7, c.size);
        CHECK_FALSE(queries.Answer(answer.data(), static_cast<DWORD>(answer.size())));
        CHECK(event.sets == 0);
        CHECK(AllZero(block->answer, sizeof block->answer));
        CHECK(queries.End(block).IsEmpty());
    }
    CHallQueryList queries(SetFake);
    CHECK_FALSE(queries.Answer(nullptr, HALL_QUERY_ANSWER_SIZE));
}

TEST_CASE("An answer for another user ends the wait with an empty text; a text without its NUL is cut to 255")
{
    CHallQueryList queries(SetFake);
    FakeEvent event;
    HallQueryBlock* block = queries.Open(1001, &event);
    REQUIRE(block);
    std::vector<BYTE> answer = AnswerBytes(2002, "not-mine", block->token);
    // The answer counts as taken and sets the event although its text is withheld, so the waiter
    // is released with nothing to show.
    CHECK(queries.Answer(answer.data(), static_cast<DWORD>(answer.size())));
    CHECK(event.sets == 1);
    CHECK(queries.End(block).IsEmpty());

    block = queries.Open(1001, &event);
    REQUIRE(block);
    // The field is filled to its last byte without a NUL; 256 'x' go in and 255 come back.
    answer = AnswerBytes(1001, std::string(HALL_QUERY_TEXT_SIZE, 'x'), block->token);
    answer[HALL_QUERY_TEXT_OFFSET + HALL_QUERY_TEXT_SIZE] = 'y'; // what follows the field is not text
    CHECK(queries.Answer(answer.data(), static_cast<DWORD>(answer.size())));
    CHECK(std::string(queries.End(block)) == std::string(HALL_QUERY_TEXT_SIZE - 1, 'x'));
}

// The UI thread ends each query while an answer races it on another thread,
// then closes the event. No event may be set once its query ended.
TEST_CASE("An answer racing the end of its query never sets the event after the end")
{
    CHallQueryList queries(SetFake);
    std::mt19937 random(17);
    const int rounds = 2000;
    // Sized once, since a FakeEvent with its atomics cannot be moved and SetFake works through its
    // address.
    std::vector<FakeEvent> events(rounds);
    int answeredInTime = 0;
    for (int i = 0; i < rounds; ++i) {
        FakeEvent& event = events[static_cast<size_t>(i)];
        HallQueryBlock* block = queries.Open(1001, &event);
        REQUIRE(block);
        const std::vector<BYTE> answer = AnswerBytes(1001, "sign", block->token);
        // The random spin of up to 1999 turns and the wait of up to 199 microseconds let either
        // side come first. The fixed seed repeats these delays, not the order in which the threads
        // run.
        const int spin = static_cast<int>(random() % 2000);
        std::thread hall([&] {
            for (volatile int k = 0; k < spin; k = k + 1) {
            }
            queries.Answer(answer.data(), static_cast<DWORD>(answer.size()));
        });
        const int wait = static_cast<int>(random() % 200);
        std::this_thread::sleep_for(std::chrono::microseconds(wait));
        const CString text = queries.End(block);
        event.closed = true;
        // Joining comes before the checks, so a late set has been counted by then, and before
        // answer goes out of scope.
        hall.join();
        if (text == "sign") {
            ++answeredInTime;
            CHECK(event.sets == 1);
        } else {
            CHECK(text.IsEmpty());
        }
        REQUIRE(event.setsAfterClose == 0);
    }
    CHECK(queries.GetCount() == rounds);
    MESSAGE(answeredInTime, " of ", rounds, " answers came before the end");
}

TEST_CASE("The signed query goes after '?' or '&'; an empty query leaves the URL as it is")
{
    struct Case {
        const char* url;
        const char* query;
        const char* expected;
    };
    // A URL that already has a '?' gets '&' even where the '?' is its last character, which gives
    // "?&uid=7&sign=" in the third row.
    const Case cases[] = {
        {"http://games.example/r", "uid=7&sign=ab", "http://games.example/r?uid=7&sign=ab"},
        {"http://games.example/r?id=3", "uid=7&sign=ab", "http://games.example/r?id=3&uid=7&sign=ab"},
        {"http://games.example/r?", "uid=7&sign=", "http://games.example/r?&uid=7&sign="},
        {"http://games.example/r", "", "http://games.example/r"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.url));
        CHECK(std::string(AppendUrlQuery(c.url, c.query)) == c.expected);
    }
}
