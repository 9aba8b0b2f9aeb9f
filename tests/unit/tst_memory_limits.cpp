#include "platform/posix/AddressSpaceLimit.h"
#include "reading/RecognisedLines.h"

#include <QtTest>

#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

using namespace inklift;

namespace {

// A call chain that takes about a megabyte of stack; 0.
[[gnu::noinline]] int deepCalls(int depth) {
    volatile char frame[4096];
    frame[0] = char(depth);
    return depth == 0 ? 0 : deepCalls(depth - 1) + frame[0] - char(depth);
}

// Maps the address space full, up to the limit: a mapping of 64 KiB no longer fits.
void fillAddressSpace() {
    while (mmap(nullptr, 64 << 10, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0) !=
           MAP_FAILED) {
    }
}

long addressSpaceInUse() {
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    return pages * sysconf(_SC_PAGESIZE);
}

}  // namespace

class MemoryLimitsTest : public QObject {
    Q_OBJECT
private slots:
    // Work that gets no thread of its own, in an address space that is full, runs on the main
    // thread, deeper than the main thread had gone before: its stack must not need to grow then.
    void workWithoutAThreadRunsInAFullAddressSpace() {
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            const rlimit limit{rlim_t(addressSpaceInUse() + (256L << 20)), RLIM_INFINITY};
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(3);
            adaptToAddressSpaceLimit();
            // Thread stacks larger than those of the test's ended threads, which a new one reuses.
            pthread_attr_t largeStacks;
            pthread_attr_init(&largeStacks);
            pthread_attr_setstacksize(&largeStacks, 64 << 20);
            pthread_setattr_default_np(&largeStacks);
            fillAddressSpace();
            const int result = onOwnThread([] { return deepCalls(256); }).get();
            _exit(result == 0 ? 0 : 2);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY2(!WIFSIGNALED(status), qPrintable(QStringLiteral("ended by signal %1").arg(WTERMSIG(status))));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
};

QTEST_GUILESS_MAIN(MemoryLimitsTest)
#include "tst_memory_limits.moc"
