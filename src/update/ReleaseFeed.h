#pragma once

#include "core/ReleaseInfo.h"

#include <QByteArrayView>
#include <QString>

#include <variant>

namespace inklift {

struct FeedDecodingError {
    // One line saying what is wrong and where, e.g. `releases[2].releaseNotes is missing`.
    QString description;
};

// Decodes a release feed: UTF-8 JSON whose top level is an object with a "releases" array of
// release objects. All or nothing: one faulty release makes the whole document fail.
// Required keys must be present, non-null and of their JSON type; "buildNumber" must be a number
// whose exact value is an integer in the signed 64-bit range (15, 15.0 and 1.5e1 are all 15; no
// value is rounded through a double); "publishedDate" and "minimumOSVersion" may be absent or
// null; other keys are ignored, whatever they hold. Any input is safe, however deeply nested.
std::variant<ReleasesFile, FeedDecodingError> decodeReleasesFile(QByteArrayView body);

}  // namespace inklift
