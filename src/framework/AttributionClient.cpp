/*
 * Keeps one process-wide client, which does nothing until Install replaces it; the key plays no
 * part in the choice.
 */
#include "framework/AttributionClient.h"

namespace {
class OfflineAttributionClient final : public AttributionClient {
public:
    void Connect() override {}
};

std::unique_ptr<AttributionClient>& SharedClient() {
    static std::unique_ptr<AttributionClient> client = std::make_unique<OfflineAttributionClient>();
    return client;
}
}  // namespace

AttributionClient& AttributionClient::GetSharedClient(const std::string& /*apiKey*/) {
    return *SharedClient();
}

void AttributionClient::Install(std::unique_ptr<AttributionClient> client) {
    // Null brings back the offline client, so GetSharedClient always has an object to dereference.
    SharedClient() = client ? std::move(client) : std::make_unique<OfflineAttributionClient>();
}
