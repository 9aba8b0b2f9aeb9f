#pragma once

#include "platform/HttpsFetcher.h"

namespace inklift {

// libcurl, driven by the event loop of the owner's thread (no thread of its own). libcurl bounds
// what a server can make it hold: each header line and the whole header block are capped, so a
// server that sends headers without end cannot grow the process.
class CurlHttpsFetcher final : public HttpsFetcher {
public:
    // Call on the thread of `owner`.
    void get(const HttpsRequest &request, QObject *owner, std::function<void(const HttpsAnswer &)> done) override;
};

}  // namespace inklift
