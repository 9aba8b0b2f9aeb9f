#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <optional>

namespace inklift {

// One release of the feed. No field is interpreted while decoding: dates, URLs and versions stay text.
struct ReleaseInfo {
    QString version;
    std::int64_t buildNumber = 0;
    QString downloadURL;
    QString releaseNotes;
    bool isRequired = false;
    std::optional<QString> publishedDate;
    std::optional<QString> minimumOSVersion;

    bool operator==(const ReleaseInfo &) const = default;
};

struct ReleasesFile {
    QList<ReleaseInfo> releases;
};

}  // namespace inklift

Q_DECLARE_METATYPE(inklift::ReleaseInfo)
