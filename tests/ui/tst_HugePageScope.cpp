// SPDX-License-Identifier: GPL-3.0-or-later
// Blocks allocated inside a HugePageScope are whole, aligned huge pages advised as such; outside
// one, and below the smallest size, they are the allocator's plain blocks.
#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "Allocation.h"
#include "MemoryMap.h"
#include "Sanitizers.h"

using namespace tally;

namespace {

using tally::allocateBlock;
using tally::HugePageScope;

// Asks allocateBlock for blocks with and without a living HugePageScope and checks each against
// the kernel's own list of mappings. A block counts as huge when it starts on a boundary of this
// size, 2 MiB or 2,097,152 bytes, and its mapping is advised for huge pages. The scope must be
// alive at the moment of allocation, so the tests turn on the order in which scopes begin and end.
constexpr std::size_t kHugePage = std::size_t{2} << 20u;

// Plain and huge blocks alike go back through std::free.
struct Free {
    void operator()(void* block) const { std::free(block); }
};
using Block = std::unique_ptr<void, Free>;

// A block of `bytes`, written through to its last byte, as the editor's zero-fill does.
Block writtenBlock(std::size_t bytes) {
    Block block(allocateBlock(bytes));
    // A refused allocation comes back as null, which memset must not get; the caller checks for
    // it.
    if (block) {
        std::memset(block.get(), 0, bytes);
    }
    return block;
}

bool isHugePageBlock(const void* block) {
    // Both are needed: a plain block can be aligned by chance, and an advised mapping can hold
    // addresses that are not aligned.
    return reinterpret_cast<std::uintptr_t>(block) % kHugePage == 0 && inHugePageMapping(block);
}

}  // namespace

class tst_HugePageScope : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!kernelHasHugePages()) {
            // A skip in initTestCase skips every test of the class.
            QSKIP("this kernel has no transparent huge pages");
        }
    }

    void blocks_data() {
        // The rows at 256 KiB and one byte less only hold while this constant is 256 KiB.
        constexpr qulonglong usual = HugePageScope::kSmallestBlock;
        QTest::addColumn<bool>("inScope");
        QTest::addColumn<qulonglong>("smallest");  // the scope's
        QTest::addColumn<qulonglong>("bytes");
        QTest::addColumn<bool>("huge");
        QTest::newRow("large, no scope") << false << usual << qulonglong{8 << 20} << false;
        QTest::newRow("large, in scope") << true << usual << qulonglong{8 << 20} << true;
        // 5 MiB and 3 bytes end inside the third huge page, so the size has to be rounded up.
        QTest::newRow("not whole pages, in scope")
            << true << usual << qulonglong{(5 << 20) + 3} << true;
        QTest::newRow("smallest size, in scope") << true << usual << qulonglong{256 << 10} << true;
        QTest::newRow("below it, in scope")
            << true << usual << qulonglong{(256 << 10) - 1} << false;
        QTest::newRow("a scope's own smallest size")
            << true << qulonglong{4 << 20} << qulonglong{4 << 20} << true;
        // One byte under 4 MiB is far above the usual smallest size, so only the scope's own limit
        // can keep this block plain.
        QTest::newRow("below a scope's own smallest size")
            << true << qulonglong{4 << 20} << qulonglong{(4 << 20) - 1} << false;
    }

    void blocks() {
        QFETCH(bool, inScope);
        QFETCH(qulonglong, smallest);
        QFETCH(qulonglong, bytes);
        QFETCH(bool, huge);
        // Optional, so that a row can go without a scope, and declared out here so that it
        // outlives the if. The block is declared later and so is freed first.
        std::optional<HugePageScope> scope;
        if (inScope) {
            scope.emplace(smallest);
        }
        const Block block = writtenBlock(bytes);
        QVERIFY(block != nullptr);
        QCOMPARE(isHugePageBlock(block.get()), huge);
    }

    void scopesNestAndEnd() {
        {
            const HugePageScope outer;
            { const HugePageScope inner(8 << 20); }
            // 4 MiB lies below the inner scope's 8 MiB, so this fails if the inner limit outlasts
            // its scope. The temporary block lives until the check is done.
            QVERIFY(isHugePageBlock(writtenBlock(4 << 20).get()));
        }
        QVERIFY(!isHugePageBlock(writtenBlock(4 << 20).get()));
    }

    // Rounding up to whole huge pages must not wrap around to a small block.
    void sizeNearTheTopIsRefused() {
#if TALLY_SANITIZER_ALLOCATOR
        QSKIP("AddressSanitizer aborts on a request this large instead of failing it");
#endif
        const HugePageScope scope;
        // Adding 2,097,151 to round up would wrap this size to 2,097,149, which cuts down to 0
        // whole pages; null is the only right answer.
        QCOMPARE(allocateBlock(SIZE_MAX - 1), nullptr);
    }
};

QTEST_APPLESS_MAIN(tst_HugePageScope)
#include "tst_HugePageScope.moc"
