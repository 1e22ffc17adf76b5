#pragma once
// The market-data server qterra in the test's own process: Names, Calendar and Prices over a few
// lines of text (code page 932, as every narrow literal) (or days added by code), answering through the real
// interfaces, with a chosen call failing with a chosen HRESULT and the server's error object. It counts what it is
// asked.
//
// Text, one item a line ('#' starts a comment):
//   calendar 2000-01-04 2000-01-05 ...     dates of the next positions (from position 0)
//   weekdays 2000-01-04 2000-02-25         every Monday to Friday of the range, appended
//   stock CODE NAME... : DAY DAY ...        a stock whose days start at position 0
//   stock CODE NAME... @P : DAY ...         ... at position P
//   fail METHOD HRESULT [N]                the Nth call of METHOD (every call without N) fails
// A DAY is "x" (no record that day), a close alone ("105": open, high and low the same, volume
// 1000) or "open/high/low/close/volume"; either may end in "*rate" (the ex-rights rate, else 1).
// METHOD is a member name (Read, Begin, End, IsClosed, Open, High, Low, Close, Volume, Name,
// ExRights, Date, DatePosition, AllNames) or create:Prices, create:Calendar, create:Names.
#include <engine/server_factory.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace testing_support {

class FakeQuoterra : public std::enable_shared_from_this<FakeQuoterra> {
public:
    enum class Method {
        CreatePrices,
        CreateCalendar,
        CreateNames,
        Read,
        Begin,
        End,
        IsClosed,
        Open,
        High,
        Low,
        Close,
        Volume,
        Name,
        ExRights,
        Date,
        DatePosition,
        AllNames,
        Count
    };

    // Aligned so that a getter finds a day by a shift (a scan asks for thousands a stock).
    struct alignas(32) Day {
        bool closed = false;
        float open = 0, high = 0, low = 0, close = 0, volume = 0;
        float rate = 1; // the ex-rights rate
        static Day traded(float close) { return {false, close, close, close, close, 1000, 1}; }
        static Day no_record() { return {true, 0, 0, 0, 0, 0, 1}; }
    };

    // Throws std::invalid_argument naming the line that cannot be read.
    static std::shared_ptr<FakeQuoterra> parse(std::string_view text);

    void add_date(double ole_date);
    // Days may be shared by many stocks (generated markets).
    void add_stock(std::string code, std::string name, std::shared_ptr<const std::vector<Day>> days,
                   int first_position = 0);
    void add_stock(std::string code, std::string name, std::vector<Day> days, int first_position = 0);
    // The nth call (1-based; 0: every call) of the method answers `hresult` with the error object.
    void fail(Method method, HRESULT hresult, int nth = 0);

    // The calls of a method (counted while `recording` or while a failure is set).
    int calls(Method method) const { return calls_[static_cast<int>(method)].load(); }
    // The positions asked of a member that takes one, in order (kept while `recording`).
    const std::vector<long>& positions(Method method) const { return positions_[static_cast<int>(method)]; }
    // The codes given to Read, in order (kept while `recording`).
    const std::vector<std::string>& codes_read() const { return codes_read_; }
    bool recording = true;
    int live_prices() const { return live_prices_; }

    // CoCreateInstance's contract for the three classes.
    HRESULT create(REFCLSID clsid, REFIID iid, void** object);

    // What the objects call: counts the call and answers the failure set for it, if any (with the
    // thread's error object set); S_OK otherwise.
    HRESULT enter(Method method, long position = -1) {
        // Not recording, and without failures to count calls for, nothing is counted: a market of
        // thousands of stocks loaded on several threads does not meet on one counter.
        if (!counting()) return S_OK;
        return enter_counted(method, position);
    }
    // Whether calls are counted now (recorded, or counted for a failure set on them).
    bool counting() const { return recording || failing_; }
    HRESULT raise(HRESULT hresult) const;

    struct Stock {
        std::string code, name;
        std::shared_ptr<const std::vector<Day>> days;
        int first = 0;
    };
    const Stock* find(std::string_view code) const;
    const std::vector<Stock>& stocks() const { return stocks_; }
    const std::vector<double>& dates() const { return dates_; }
    void read_asked(std::string code) {
        if (!recording) return; // the workers of a scan do not meet on the lock
        std::lock_guard lock(mutex_);
        codes_read_.push_back(std::move(code));
    }
    void prices_born() { ++live_prices_; }
    void prices_gone() { --live_prices_; }

private:
    HRESULT enter_counted(Method method, long position);

    struct Failure {
        Method method;
        HRESULT hresult;
        int nth;
    };
    std::vector<double> dates_;
    std::vector<Stock> stocks_;
    // Code -> the first stock of that code: a market of thousands is read by code per stock.
    std::unordered_map<std::string, std::size_t> by_code_;
    std::vector<Failure> failures_;
    bool failing_ = false; // failures_ holds one
    std::array<std::atomic<int>, static_cast<int>(Method::Count)> calls_{};
    std::array<std::vector<long>, static_cast<int>(Method::Count)> positions_;
    std::vector<std::string> codes_read_;
    std::atomic<int> live_prices_{0};
    // The objects may be called from several threads at once (a scan's workers): the counts
    // are atomic, what is recorded is kept under the lock; failures are set before the calls.
    std::mutex mutex_;
};

// The factory the wave program's core takes, serving a fake server.
class FakeServerFactory : public swellmark::ServerFactory {
public:
    explicit FakeServerFactory(std::shared_ptr<FakeQuoterra> server) : server_(std::move(server)) {}
    HRESULT create(REFCLSID clsid, REFIID iid, void** object) override { return server_->create(clsid, iid, object); }
    // Another thread's factory serves the same server.
    std::unique_ptr<swellmark::ServerFactory> another() override {
        return std::make_unique<FakeServerFactory>(server_);
    }

private:
    std::shared_ptr<FakeQuoterra> server_;
};

} // namespace testing_support
