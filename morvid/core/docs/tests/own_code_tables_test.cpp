// Every settings object loads the code tables of the database as it finds it, and each document
// and batch keeps the tables it started with: a program reading another database later changes
// none of them, and workers go on reading tables whose owners have gone.
#include "docs_fixture.h"

#include "core/data/code_tables.h"
#include "core/data/stock_hiashi_data.h"
#include "core/docs/batch.h"
#include "core/docs/hiashi4_doc.h"

#include <testing/db_fixture_builder.h>

#include <ledra/data_file.h>
#include <ledra/stock.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

using namespace morvid;
using namespace morvid::test;
using testing_support::DbFixtureBuilder;

// Another market: 101 under another name with a June contract, and 104, which the first lacks.
// A description is UTF-8, as its files are.
constexpr char8_t OTHER_MARKET[] = u8"days 2005-01-03 2005-03-31\n"
                                   u8"name 101 別の先物\n"
                                   u8"name 104 丁先物\n"
                                   u8"instrument F 101 2005-06-10 0 2005-01-03 2005-03-31\n"
                                   u8"instrument G 104 2005-06-10 0 2005-01-03 2005-03-31\n"
                                   u8"price F 2005-01-04 1000 1003 997 1000 10\n"
                                   u8"price G 2005-01-04 500 503 497 500 10\n";

// The program's database replaced by another for the scope, the first read again after it.
class OtherDatabase {
public:
    OtherDatabase() : saved_(ledra::Stock::datafile) {
        std::string error;
        const DbFixtureBuilder market =
            DbFixtureBuilder::from_description(reinterpret_cast<const char*>(OTHER_MARKET), &error);
        EXPECT_TRUE(error.empty()) << error;
        path_ = std::string(std::getenv("TMPDIR")) + "/other-market." + std::to_string(::getpid()) + ".dat";
        EXPECT_TRUE(market.write(path_));
        file_ = std::make_unique<ledra::DataFile>(path_);
        ledra::Stock::datafile = *file_;
        EXPECT_EQ(ledra::Stock::reload(), 0);
    }
    ~OtherDatabase() {
        ledra::Stock::datafile = saved_;
        ledra::Stock::reload();
        file_.reset();
        std::remove(path_.c_str());
    }

private:
    ledra::DataFile saved_;
    std::unique_ptr<ledra::DataFile> file_;
    std::string path_;
};

class ListingBatch : public CBatch {
public:
    using CBatch::CBatch;
    void DoItem(int) override {}
};

std::vector<std::int32_t> ContractCodesOf(DocumentHost& host) {
    ListingBatch batch(host);
    batch.BuildItemList(-1, -1);
    return batch.items();
}

using OwnCodeTablesTest = DocsTest;

TEST_F(OwnCodeTablesTest, DocumentsAndBatchesKeepTheTablesOfTheirDatabase) {
    const std::int32_t december = ContractOpenValue(101, ledra::Date(2005, 12, 1));
    const std::int32_t june = ContractOpenValue(101, ledra::Date(2005, 6, 1));
    CHiashi4Doc first(*host_);
    ASSERT_EQ(first.OpenWithValue(december, nullptr), 1);
    EXPECT_EQ(first.title(), "101  甲先物 5年12月限");
    const std::vector<std::int32_t> first_codes = {101, 103, 581, 635};
    EXPECT_EQ(ContractCodesOf(*host_), first_codes);
    {
        OtherDatabase other;
        PAppProfile other_profile;
        morvid_recording::ScriptedHost other_host(other_profile);
        CHiashi4Doc second(other_host);
        ASSERT_EQ(second.OpenWithValue(june, nullptr), 1);
        EXPECT_EQ(second.title(), "101  別の先物 5年 6月限");
        EXPECT_EQ(second.code_tables().contract_months().at(101), std::vector<ledra::Date>{ledra::Date(2005, 6, 1)});
        EXPECT_EQ(ContractCodesOf(other_host), (std::vector<std::int32_t>{101, 104}));

        // The first program's document and batches still name and list its own database's codes.
        EXPECT_EQ(first.code_tables().FormatOpenValueLabel(june, LABEL_CONTRACT_MONTH), "101  甲先物 5年 6月限");
        EXPECT_EQ(first.code_tables().contract_months().count(104), 0u);
        EXPECT_EQ(ContractCodesOf(*host_), first_codes);
    }
    EXPECT_EQ(first.title(), "101  甲先物 5年12月限");
    // A reader made now starts where a fresh instrument of this database starts, whatever the
    // other database's readers gave back to this thread.
    PStockHiashiData source(first.tables(), december);
    const auto fresh = std::make_unique<ledra::Stock>(0, ledra::Stock::Days);
    EXPECT_EQ(source.stock().floor(), fresh->floor());
}

TEST_F(OwnCodeTablesTest, WorkersReadTablesWhoseOwnersHaveGone) {
    const std::string expected = "101  甲先物 5年12月限";
    const std::int32_t december = ContractOpenValue(101, ledra::Date(2005, 12, 1));
    auto document = std::make_unique<CHiashi4Doc>(*host_);
    std::mutex mutex;
    std::condition_variable changed;
    int started = 0;
    std::atomic<bool> owners_gone{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&, tables = document->tables()] {
            auto read = [&] {
                if (tables->FormatOpenValueLabel(december, LABEL_CONTRACT_MONTH) != expected ||
                    tables->CollectCodes(CODE_KIND_CONTRACTS).size() != 4)
                    ++wrong;
            };
            {
                std::lock_guard lock(mutex);
                ++started;
            }
            changed.notify_all();
            while (!owners_gone.load())
                read();
            read();
        });
    }
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return started == 4; });
    }
    // The document, the host and the settings that loaded the tables end while the workers read.
    document.reset();
    host_.reset();
    profile_.reset();
    owners_gone.store(true);
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
