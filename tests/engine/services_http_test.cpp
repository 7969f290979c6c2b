// The desktop HTTP client keeps its worker threads from one request to the next; what a worker
// ran before must never reach the request it serves now, and a dropped request must hold up
// nobody.
#include "engine/services/LocalServices.h"

#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace fp::test {
namespace {

// The request's answer, or none if it has not come within curl's own time-out and a margin.
std::optional<bool> AnswerOf(IHttpRequest& request) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    for (;;) {
        if (const auto done = request.Poll(); done || std::chrono::steady_clock::now() > giveUp) return done;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

TEST(HttpClient, EachRequestHearsItsOwnTransfer) {
    LocalHttpServer up;
    LocalHttpServer down;
    down.Stop(); // its port refuses
    CurlHttpClient client;
    // One after another on the same kept worker, the answer flipping each time.
    const std::pair<std::string, bool> rounds[] = {{up.Url(), true}, {down.Url(), false}, {up.Url(), true}, {down.Url(), false}};
    for (const auto& [url, expected] : rounds) {
        const auto request = client.Get(url, 5);
        EXPECT_EQ(AnswerOf(*request), expected) << url;
    }
    // Two held at once run side by side, each with its own answer.
    LocalHttpServer silent(LocalHttpServer::Replies::Never);
    const auto waiting = client.Get(silent.Url(), 3);
    const auto answered = client.Get(up.Url(), 5);
    EXPECT_EQ(AnswerOf(*answered), true);
    EXPECT_EQ(waiting->Poll(), std::nullopt);
    EXPECT_EQ(AnswerOf(*waiting), false); // its time-out
    EXPECT_EQ(up.Requests(), 3);
}

TEST(HttpClient, ADroppedRequestHoldsUpNoOther) {
    LocalHttpServer silent(LocalHttpServer::Replies::Never);
    LocalHttpServer up;
    auto client = std::make_unique<CurlHttpClient>();
    auto dropped = client->Get(silent.Url(), 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // under way
    dropped.reset();
    EXPECT_EQ(AnswerOf(*client->Get(up.Url(), 5)), true);

    // A client that ends cancels what it still runs: the request held answers false at once.
    const auto held = client->Get(silent.Url(), 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto start = std::chrono::steady_clock::now();
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(held->Poll(), false);
}

} // namespace
} // namespace fp::test
