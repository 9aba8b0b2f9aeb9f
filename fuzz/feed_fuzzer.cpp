// Feeds arbitrary bytes to the release feed decoder and checks what it promises: it returns,
// a failure has a one-line description, and a decoded feed survives re-encoding unchanged.
#include "update/ReleaseFeed.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>

namespace {

// Decodes each input and aborts, which the fuzzer records as a crash, when the result breaks a
// rule. An accepted feed goes through encode and the decoder once more, and the two release lists
// are compared. So encode has to write each field that this comparison covers, under the key the
// decoder reads; an absent optional text goes out as JSON null and must come back as absent.
QJsonValue optionalText(const std::optional<QString> &text) { return text ? QJsonValue(*text) : QJsonValue(); }

QByteArray encode(const inklift::ReleasesFile &file) {
    QJsonArray releases;
    for (const inklift::ReleaseInfo &release : file.releases) {
        releases.append(QJsonObject{{"version", release.version},
                                    {"buildNumber", qint64(release.buildNumber)},
                                    {"downloadURL", release.downloadURL},
                                    {"releaseNotes", release.releaseNotes},
                                    {"isRequired", release.isRequired},
                                    {"publishedDate", optionalText(release.publishedDate)},
                                    {"minimumOSVersion", optionalText(release.minimumOSVersion)}});
    }
    return QJsonDocument(QJsonObject{{"releases", releases}}).toJson(QJsonDocument::Compact);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const auto result = inklift::decodeReleasesFile(QByteArrayView(data, qsizetype(size)));
    if (const auto *error = std::get_if<inklift::FeedDecodingError>(&result)) {
        // Rejecting bad input is a normal outcome. Only an empty or multi-line description is a
        // finding.
        if (error->description.isEmpty() || error->description.contains(QLatin1Char('\n')))
            std::abort();
        return 0;
    }
    const auto &file = std::get<inklift::ReleasesFile>(result);
    const auto again = inklift::decodeReleasesFile(encode(file));
    const auto *decodedAgain = std::get_if<inklift::ReleasesFile>(&again);
    // A second decoding that fails counts as much as a list that differs.
    if (!decodedAgain || decodedAgain->releases != file.releases)
        std::abort();
    return 0;
}
