#pragma once

#include <memory>
#include <string>

// The install-attribution service as the game sees it: a shared client per API key that is asked
// to connect on launch and on every return from the background.
class AttributionClient {
public:
    virtual ~AttributionClient() = default;
    virtual void Connect() = 0;

    // The client for a key; the same one for the same key. Builds without a service get a client
    // that does nothing.
    static AttributionClient& GetSharedClient(const std::string& apiKey);
    // Replaces the client handed out from now on (tests count connections with it).
    static void Install(std::unique_ptr<AttributionClient> client);
};
