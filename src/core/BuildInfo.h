#pragma once

#include <QString>

namespace inklift {

// The running version and build, fixed by the build (the CMake project version and build number).
struct BuildInfo {
    QString shortVersion;
    QString build;

    static BuildInfo current() {
        return {QStringLiteral(INKLIFT_VERSION), QStringLiteral(INKLIFT_BUILD_NUMBER)};
    }
};

}  // namespace inklift
