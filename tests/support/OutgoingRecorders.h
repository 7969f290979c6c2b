// What the game hands to the outside, kept for a test to read: the links it opens, and the
// purchase events it raises as "currency price type id cart".
#pragma once

#include "engine/core/Event.h"
#include "engine/services/ExternalLink.h"

#include <string>
#include <vector>

namespace fp::test {

// Catches every link opened while it lives; nothing reaches a browser.
struct OpenedLinks {
    std::vector<std::string> urls;
    OpenedLinks() {
        ExternalLink::SetOpener([this](const std::string& url) {
            urls.push_back(url);
            return true;
        });
    }
    ~OpenedLinks() { ExternalLink::SetOpener({}); }
    OpenedLinks(const OpenedLinks&) = delete;
    OpenedLinks& operator=(const OpenedLinks&) = delete;
};

using PurchaseEvent = Event<std::string, int, std::string, std::string, std::string>;

struct PurchaseLines {
    std::vector<std::string> lines;
    EventConnections wiring;
    explicit PurchaseLines(PurchaseEvent& event) {
        wiring.Add(event, [this](std::string currency, int price, std::string type, std::string id, std::string cart) {
            lines.push_back(currency + " " + std::to_string(price) + " " + type + " " + id + " " + cart);
        });
    }
};

} // namespace fp::test
