/*
 * Plays a price database behind COM interfaces, filled from a text script or through the add
 * functions. The server object holds the dates, the stocks and the failures a test asks for, and
 * creates price, calendar and name objects that keep it alive through a shared pointer. Calls that
 * can be made to fail enter the server first, where they are counted and may be refused. The price
 * getters skip that step while nothing is counted, since they are called so often. A refusal is an
 * HRESULT together with a COM error object that carries its text.
 */
#include <testing/fake_quoterra.h>

#include <engine/ole_date.h>

#include <platform/com/bstr.h>
#include <platform/com/ref.h>
#include <platform/text_encoding.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>

namespace testing_support {

namespace {

using Method = FakeQuoterra::Method;

// The spellings a "fail" line may use, upper and lower case told apart. The "create:" entries make
// the creation of an object fail rather than a call on it. The map is built once, on first use.
const std::map<std::string, Method, std::less<>>& method_names() {
    static const std::map<std::string, Method, std::less<>> names = {
        {"create:Prices", Method::CreatePrices},
        {"create:Calendar", Method::CreateCalendar},
        {"create:Names", Method::CreateNames},
        {"Read", Method::Read},
        {"Begin", Method::Begin},
        {"End", Method::End},
        {"IsClosed", Method::IsClosed},
        {"Open", Method::Open},
        {"High", Method::High},
        {"Low", Method::Low},
        {"Close", Method::Close},
        {"Volume", Method::Volume},
        {"Name", Method::Name},
        {"ExRights", Method::ExRights},
        {"Date", Method::Date},
        {"DatePosition", Method::DatePosition},
        {"AllNames", Method::AllNames},
    };
    return names;
}

// The server's texts of its error numbers (code page 932).
std::string description_of(HRESULT hresult) {
    // HRESULT is signed and these codes have the top bit set, so it is compared as unsigned.
    switch (static_cast<unsigned>(hresult)) {
    case 0xC1010001u:
        return "メモリが足りません。";
    case 0xC1010003u:
        return "引数の値が不正です。";
    case 0xC1010005u:
        return "Quoterra Databaseが初期設定されていません。";
    case 0xC1010008u:
        return "価格が読み込まれていません。";
    case 0xC101000Bu:
        return "日付位置が範囲外です。";
    case 0xC101000Cu:
        return "日付がありません。";
    case 0xC1010010u:
        return "価格を読み込めませんでした。";
    case 0xC1010018u:
        return "その日付位置は休場日です。";
    }
    return "Unknown Error";
}

// The library's code order: a short code of digits as if padded to four with zeros, letters
// without case, empty codes last.
std::string code_key(const std::string& code) {
    // "998" becomes "0998" and so sorts before "1301", which it would follow as plain text. "13a"
    // becomes "013A", while a code that starts with a letter is not padded. Codes that differ only
    // in case or in such zeros get the same key.
    std::string key = code;
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!key.empty() && std::isdigit(static_cast<unsigned char>(key[0])) && key.size() < 4)
        key.insert(0, 4 - key.size(), '0');
    return key;
}

// The COM object plumbing the three classes share.
template <class Interface> class FakeObject : public Interface {
public:
    explicit FakeObject(std::shared_ptr<FakeQuoterra> server) : server_(std::move(server)) {}
    // Release deletes through this class, so the destructor is virtual: ~FakePrices has to run to
    // tell the server.
    virtual ~FakeObject() = default;

    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        // The three ids lead to the same pointer, and each success adds a reference that the
        // caller must release.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == Interface::iid) {
            *object = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        // The count is kept in a local, because the members are gone once the object has deleted
        // itself.
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Calls by name are not offered; a client has to call the interface's methods directly.
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }

protected:
    std::shared_ptr<FakeQuoterra> server_;

private:
    // Starts at one for the creator; create() hands that reference to a Ref with adopt.
    std::atomic<ULONG> references_{1};
};

// Holds one stock at a time. Read sets stock_, days_, first_ and count_ together, and the getters
// answer from them until the next Read. The constructor and destructor report to the server, which
// can thus follow how many of these objects exist.
class FakePrices : public FakeObject<IPrices> {
public:
    explicit FakePrices(std::shared_ptr<FakeQuoterra> server) : FakeObject(std::move(server)) {
        server_->prices_born();
    }
    ~FakePrices() override { server_->prices_gone(); }

    HRESULT Read(BSTR code, DATE, double) override {
        std::string text = platform::com::cp932_from_bstr(code);
        // Noted before enter(), so a Read that is made to fail is noted as well.
        server_->read_asked(text);
        if (HRESULT hr = server_->enter(Method::Read); FAILED(hr)) return hr;
        // From here on the earlier stock is dropped. An unknown code, or a stock without days,
        // leaves nothing read, and later checked calls are refused with QT_E_NOTREAD. A Read
        // refused by enter() above leaves the earlier stock in place.
        stock_ = server_->find(text);
        days_ = &no_day;
        count_ = 0;
        if (!stock_ || stock_->days->empty()) {
            stock_ = nullptr;
            return server_->raise(QT_E_READFAILED);
        }
        // The per-position getters answer from here, without going through the stock.
        days_ = stock_->days->data();
        first_ = stock_->first;
        count_ = stock_->days->size();
        return S_OK;
    }
    HRESULT Begin(LONG* pos) override { return range_end(Method::Begin, false, pos); }
    HRESULT End(LONG* pos) override { return range_end(Method::End, true, pos); }
    HRESULT IsClosed(LONG pos, LONG* status) override {
        // A closed day is a proper answer here, so no record is asked for; the price getters do
        // ask for one. Closed is reported as -1, the COM value for true.
        if (const FakeQuoterra::Day* day = at(pos, false)) [[likely]] {
            *status = day->closed ? -1 : 0;
            return S_OK;
        }
        return is_closed_checked(pos, status);
    }
    HRESULT Open(LONG pos, double* v) override { return value(Method::Open, pos, &FakeQuoterra::Day::open, v); }
    HRESULT High(LONG pos, double* v) override { return value(Method::High, pos, &FakeQuoterra::Day::high, v); }
    HRESULT Low(LONG pos, double* v) override { return value(Method::Low, pos, &FakeQuoterra::Day::low, v); }
    HRESULT Close(LONG pos, double* v) override { return value(Method::Close, pos, &FakeQuoterra::Day::close, v); }
    HRESULT Volume(LONG pos, double* v) override { return value(Method::Volume, pos, &FakeQuoterra::Day::volume, v); }
    // Answers zero for any position, without entering the server or needing a Read.
    HRESULT OpenInterest(LONG, double* v) override {
        *v = 0;
        return S_OK;
    }
    HRESULT Name(BSTR* name) override {
        if (HRESULT hr = server_->enter(Method::Name); FAILED(hr)) return hr;
        if (!stock_) return server_->raise(QT_E_NOTREAD);
        *name = platform::com::bstr_from_cp932(stock_->name);
        return S_OK;
    }
    HRESULT ExRights(LONG pos, double* v) override { return value(Method::ExRights, pos, &FakeQuoterra::Day::rate, v); }
    HRESULT get_ReadBegin(LONG* pos) override {
        *pos = 0;
        return S_OK;
    }
    HRESULT put_ReadBegin(LONG) override { return S_OK; }
    HRESULT get_ReadEnd(LONG* pos) override {
        *pos = 8191;
        return S_OK;
    }
    HRESULT put_ReadEnd(LONG) override { return S_OK; }
    HRESULT get_AdjustExRights(LONG* exr) override {
        *exr = 0;
        return S_OK;
    }
    HRESULT put_AdjustExRights(LONG) override { return S_OK; }

private:
    // The first or the last position read.
    HRESULT range_end(Method method, bool last, LONG* pos) {
        // With a first position of 100 and three days, Begin gives 100 and End gives 102. Read
        // does not keep a stock without days, so End is never before Begin.
        if (HRESULT hr = server_->enter(method); FAILED(hr)) return hr;
        if (!stock_) return server_->raise(QT_E_NOTREAD);
        *pos = stock_->first + (last ? static_cast<LONG>(stock_->days->size()) - 1 : 0);
        return S_OK;
    }
    // The day a getter answers from, when the call is neither counted nor refused: read, inside
    // the range read, a record that day where one is needed. A scan asks this thousands of times a
    // stock, so it costs no more than the server's own check; every other call takes refused().
    const FakeQuoterra::Day* at(LONG pos, bool record_needed) const {
        // While calls are counted, null sends the getter to its checked version, where the call is
        // counted and a set failure can strike.
        if (server_->counting()) return nullptr;
        // One comparison covers both ends: a position before first_ gives a negative difference,
        // which turns into a huge unsigned number. With first_ 100 and count_ 3, position 102
        // gives index 2 and is accepted; 99 and 103 are refused. Before a successful Read count_
        // is 0, so nothing is accepted.
        const auto index = static_cast<std::size_t>(static_cast<long long>(pos) - first_);
        if (index >= count_) return nullptr;
        const FakeQuoterra::Day* day = days_ + index;
        if (record_needed && day->closed) return nullptr;
        return day;
    }
    // The same check for a call that is counted, recorded or refused: the call counted (and failed
    // when a failure is set for it), then the check in its order, each refusal with its error.
    // S_OK when the call may be answered after all.
    HRESULT refused(Method method, LONG pos, bool record_needed) {
        if (HRESULT hr = server_->enter(method, pos); FAILED(hr)) return hr;
        // The order decides which error a client sees: nothing read, then a position out of range,
        // then a day without a record.
        if (!stock_) return server_->raise(QT_E_NOTREAD);
        const long long index = static_cast<long long>(pos) - first_;
        if (index < 0 || index >= static_cast<long long>(count_)) return server_->raise(QT_E_POSITION);
        if (record_needed && days_[index].closed) return server_->raise(QT_E_CLOSED);
        return S_OK;
    }
    // The getters answer at() in line and leave the rest to these.
    [[gnu::noinline]] HRESULT is_closed_checked(LONG pos, LONG* status) {
        // Once refused() returns S_OK, a stock is read and the position lies inside it, so the
        // index below is valid.
        if (HRESULT hr = refused(Method::IsClosed, pos, false); FAILED(hr)) return hr;
        *status = days_[static_cast<long long>(pos) - first_].closed ? -1 : 0;
        return S_OK;
    }
    [[gnu::noinline]] HRESULT value_checked(Method method, LONG pos, float FakeQuoterra::Day::*field, double* v) {
        if (HRESULT hr = refused(method, pos, true); FAILED(hr)) return hr;
        *v = days_[static_cast<long long>(pos) - first_].*field;
        return S_OK;
    }
    // The pointer to member picks the field, so one body serves the prices, the volume and the
    // rate. The stored float is widened to double on the way out.
    HRESULT value(Method method, LONG pos, float FakeQuoterra::Day::*field, double* v) {
        if (const FakeQuoterra::Day* day = at(pos, true)) [[likely]] {
            *v = day->*field;
            return S_OK;
        }
        return value_checked(method, pos, field, v);
    }

    const FakeQuoterra::Stock* stock_ = nullptr;
    // The days of the stock read, from its first position on (none before a successful Read: no
    // position is inside them).
    static constexpr FakeQuoterra::Day no_day{};
    const FakeQuoterra::Day* days_ = &no_day;
    long long first_ = 0;
    std::size_t count_ = 0;
};

// Positions here are indexes into the server's list of dates, starting at 0, and have nothing to
// do with a stock's first position.
class FakeCalendar : public FakeObject<ICalendar> {
public:
    using FakeObject::FakeObject;

    HRESULT Date(LONG pos, DATE* date) override {
        if (HRESULT hr = server_->enter(Method::Date, pos); FAILED(hr)) return hr;
        const std::vector<double>& dates = server_->dates();
        if (pos < 0 || pos >= static_cast<LONG>(dates.size())) return server_->raise(QT_E_POSITION);
        *date = dates[pos];
        return S_OK;
    }
    HRESULT DatePosition(DATE date, int direction, LONG* pos) override {
        if (HRESULT hr = server_->enter(Method::DatePosition); FAILED(hr)) return hr;
        const std::vector<double>& dates = server_->dates();
        // Finds the first date not before the one asked for. An exact match wins whatever the
        // direction; otherwise a positive direction takes the next date and a negative one the
        // date before. With dates 10, 11 and 14, asking for 12 gives position 2 forwards, 1
        // backwards and none for direction 0.
        auto at = std::lower_bound(dates.begin(), dates.end(), date);
        LONG found = -1;
        if (at != dates.end() && *at == date)
            found = static_cast<LONG>(at - dates.begin());
        else if (direction > 0 && at != dates.end())
            found = static_cast<LONG>(at - dates.begin());
        else if (direction < 0 && at != dates.begin())
            found = static_cast<LONG>(at - dates.begin()) - 1;
        *pos = found;
        // The position is written even on refusal, as -1.
        return found < 0 ? server_->raise(QT_E_NODATE) : S_OK;
    }
};

// Lists the stocks of the server as two arrays of equal length, in which the same index belongs to
// the same stock.
class FakeNames : public FakeObject<INames> {
public:
    using FakeObject::FakeObject;

    HRESULT AllNames(_KindFlag kind, SAFEARRAY** codes, SAFEARRAY** names) override {
        if (HRESULT hr = server_->enter(Method::AllNames); FAILED(hr)) return hr;
        // Succeeds without touching codes or names, so the caller must have set both pointers
        // beforehand.
        if (kind == 0) return S_OK;
        std::map<std::string, const FakeQuoterra::Stock*> listed;
        for (const FakeQuoterra::Stock& stock : server_->stocks()) {
            // Without the spots flag every stock is passed over, and the result is two empty
            // arrays.
            if (!(kind & QT_KINDFLAG_SPOTS) || stock.code.empty()) continue;
            unsigned char first = static_cast<unsigned char>(stock.code[0]);
            if (!std::isalnum(first)) continue;
            // Codes that start with a letter are left out when only Japanese ones are wanted.
            if (std::isalpha(first) && (kind & QT_KINDFLAG_ONLY_JAPAN)) continue;
            // The map does the sorting by code_key and holds one stock for a key, so a later stock
            // replaces an earlier one with an equal key.
            listed[code_key(stock.code)] = &stock;
        }
        *codes = SafeArrayCreateVector(VT_BSTR, 1, static_cast<ULONG>(listed.size()));
        *names = SafeArrayCreateVector(VT_BSTR, 1, static_cast<ULONG>(listed.size()));
        // The arrays were created with a lower bound of 1, so the index starts there too.
        LONG i = 1;
        for (const auto& entry : listed) {
            const auto code = platform::com::Bstr::from_cp932(entry.second->code);
            const auto name = platform::com::Bstr::from_cp932(entry.second->name);
            // SafeArrayPutElement stores a copy of the string, so the local one can be freed at
            // the end of each round.
            SafeArrayPutElement(*codes, &i, code.get());
            SafeArrayPutElement(*names, &i, name.get());
            ++i;
        }
        return S_OK;
    }
    // Succeeds without creating an array, and is not counted.
    HRESULT AllDeliveries(BSTR, double, SAFEARRAY**) override { return S_OK; }
    HRESULT AllStrikes(BSTR, DATE, SAFEARRAY**) override { return S_OK; }
};

// Reads a date such as 2024-03-05 into an OLE date. A failure is thrown as invalid_argument, to
// which parse() adds the line number.
double parse_date(const std::string& text) {
    int y = 0, m = 0, d = 0;
    char dash1 = 0, dash2 = 0;
    std::istringstream is(text);
    if (!(is >> y >> dash1 >> m >> dash2 >> d) || dash1 != '-' || dash2 != '-')
        throw std::invalid_argument("not a date: " + text);
    return swellmark::DateSerial(y, m, d);
}

float parse_number(const std::string& text) {
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    // The whole text has to be a number: "12x" is refused, and so is an empty text.
    if (end == text.c_str() || *end) throw std::invalid_argument("not a number: " + text);
    return v;
}

// A day is "x" for no record, one number such as "100", or five such as "100/110/90/105/5000" for
// open, high, low, close and volume. Each form may end in a rate, as in "100*0.5"; without one the
// rate is 1.
FakeQuoterra::Day parse_day(std::string token) {
    float rate = 1;
    if (std::size_t star = token.find('*'); star != std::string::npos) {
        // The rate is cut off first, since the rest of the token decides which form it has.
        rate = parse_number(token.substr(star + 1));
        token.resize(star);
    }
    FakeQuoterra::Day day;
    if (token == "x") {
        day = FakeQuoterra::Day::no_record();
    } else if (token.find('/') == std::string::npos) {
        day = FakeQuoterra::Day::traded(parse_number(token));
    } else {
        std::vector<float> v;
        std::istringstream is(token);
        std::string part;
        while (std::getline(is, part, '/'))
            v.push_back(parse_number(part));
        if (v.size() != 5) throw std::invalid_argument("a day is open/high/low/close/volume: " + token);
        day = {false, v[0], v[1], v[2], v[3], v[4], 1};
    }
    // Set last, because each branch above assigns the whole day, its rate included.
    day.rate = rate;
    return day;
}

} // namespace

// Reads one item a line: calendar, weekdays, stock or fail. A # starts a comment anywhere in a
// line, and blank lines are skipped. The first bad line ends the reading with an exception that
// gives its number, so the caller never gets a half-filled server.
std::shared_ptr<FakeQuoterra> FakeQuoterra::parse(std::string_view text) {
    auto server = std::make_shared<FakeQuoterra>();
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream is(line);
        std::string word;
        if (!(is >> word)) continue;
        try {
            if (word == "calendar") {
                while (is >> word)
                    server->add_date(parse_date(word));
            } else if (word == "weekdays") {
                std::string from, to;
                if (!(is >> from >> to)) throw std::invalid_argument("weekdays FROM TO");
                // Both end dates are included. Adding one to an OLE date gives the next day.
                for (double d = parse_date(from); d <= parse_date(to); ++d)
                    if (swellmark::weekday(d) != 0 && swellmark::weekday(d) != 6) server->add_date(d);
            } else if (word == "stock") {
                std::string code, name;
                int first = 0;
                if (!(is >> code)) throw std::invalid_argument("stock CODE NAME : DAYS");
                // "stock 1000 Demo Co @5 : 100 x 102" gives the name "Demo Co" and days at
                // positions 5, 6 and 7, with no record at 6. The words of the name are joined by
                // single blanks, and the @ word may stand anywhere before the colon. Without it
                // the first position is 0.
                while (is >> word && word != ":") {
                    if (word[0] == '@')
                        first = static_cast<int>(parse_number(word.substr(1)));
                    else
                        name += (name.empty() ? "" : " ") + word;
                }
                // When the words run out before a colon, word still holds the last one read, so
                // the missing colon is noticed.
                if (word != ":") throw std::invalid_argument("the days follow a colon");
                std::vector<Day> days;
                while (is >> word)
                    days.push_back(parse_day(word));
                server->add_stock(code, name, std::move(days), first);
            } else if (word == "fail") {
                std::string method, code;
                int nth = 0;
                if (!(is >> method >> code)) throw std::invalid_argument("fail METHOD HRESULT [N]");
                is >> nth;
                auto found = method_names().find(method);
                if (found == method_names().end()) throw std::invalid_argument("no such member: " + method);
                // Base 0 lets the code be written as hexadecimal with 0x. When N is left out nth
                // is 0, and every call of the method fails.
                server->fail(found->second, static_cast<HRESULT>(std::strtoul(code.c_str(), nullptr, 0)), nth);
            } else {
                throw std::invalid_argument("unknown item: " + word);
            }
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument("line " + std::to_string(number) + ": " + e.what());
        }
    }
    return server;
}

// Dates must be added in ascending order, because DatePosition searches them by halves.
void FakeQuoterra::add_date(double ole_date) {
    dates_.push_back(ole_date);
}

void FakeQuoterra::add_stock(std::string code, std::string name, std::shared_ptr<const std::vector<Day>> days,
                             int first_position) {
    // The size before the push is the index the new stock will get. This line has to come first
    // also because the next one moves the code away.
    by_code_.emplace(code, stocks_.size());
    stocks_.push_back({std::move(code), std::move(name), std::move(days), first_position});
}

void FakeQuoterra::add_stock(std::string code, std::string name, std::vector<Day> days, int first_position) {
    // The days are moved into a shared vector, not copied. With the other overload, several
    // servers can hold the same days.
    add_stock(std::move(code), std::move(name), std::make_shared<const std::vector<Day>>(std::move(days)),
              first_position);
}

void FakeQuoterra::fail(Method method, HRESULT hresult, int nth) {
    failures_.push_back({method, hresult, nth});
    failing_ = true;
}

const FakeQuoterra::Stock* FakeQuoterra::find(std::string_view code) const {
    // The code has to match exactly; the padding and the change of case in code_key do not apply
    // here.
    auto found = by_code_.find(std::string(code));
    return found == by_code_.end() ? nullptr : &stocks_[found->second];
}

// Leaves the error's text and source where a COM client looks for them, then returns the same
// code, so a caller can refuse with a single return statement. When no error object can be made,
// the code is still returned.
HRESULT FakeQuoterra::raise(HRESULT hresult) const {
    platform::com::Ref<ICreateErrorInfo> create;
    if (SUCCEEDED(CreateErrorInfo(create.put())) && create) {
        // Local strings, because SetDescription and SetSource take pointers to writable text. Both
        // copy it.
        std::u16string description = platform::text::cp932_to_utf16(description_of(hresult));
        std::u16string source = u"Quoterra.Prices.1";
        create->SetDescription(description.data());
        create->SetSource(source.data());
        if (auto info = create.query<IErrorInfo>()) SetErrorInfo(0, info.get());
    }
    return hresult;
}

// Counts the call, notes its position when recording is on, then looks for a failure to raise. The
// position is noted even when the call then fails; a negative one is not.
HRESULT FakeQuoterra::enter_counted(Method method, long position) {
    int index = static_cast<int>(method);
    const int call = ++calls_[index];
    if (recording && position >= 0) {
        std::lock_guard lock(mutex_);
        positions_[index].push_back(position);
    }
    // Calls are numbered from 1, so a failure with nth 2 strikes the second call only and one with
    // nth 0 strikes each call. When several match, the one set first decides.
    for (const Failure& f : failures_)
        if (f.method == method && (f.nth == 0 || f.nth == call)) return raise(f.hresult);
    return S_OK;
}

HRESULT FakeQuoterra::create(REFCLSID clsid, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Works only on a server that a shared_ptr already owns, as one made by parse() is. Each
    // object gets a share, so the server outlives them all.
    std::shared_ptr<FakeQuoterra> self(shared_from_this());
    platform::com::Ref<IUnknown> made;
    HRESULT hr = S_OK;
    if (clsid == CLSID_Prices) {
        hr = enter(Method::CreatePrices);
        if (SUCCEEDED(hr)) made = platform::com::Ref<IUnknown>::adopt(new FakePrices(self));
    } else if (clsid == CLSID_Calendar) {
        hr = enter(Method::CreateCalendar);
        if (SUCCEEDED(hr)) made = platform::com::Ref<IUnknown>::adopt(new FakeCalendar(self));
    } else if (clsid == CLSID_Names) {
        hr = enter(Method::CreateNames);
        if (SUCCEEDED(hr)) made = platform::com::Ref<IUnknown>::adopt(new FakeNames(self));
    } else {
        return REGDB_E_CLASSNOTREG;
    }
    if (!made) {
        SetErrorInfo(0, nullptr); // as creation itself fails: no error object
        return hr;
    }
    // On success the caller holds the reference taken here, while made gives up its own on return.
    // If the interface is not supported, that release was the last one and deletes the object.
    return made->QueryInterface(iid, object);
}

} // namespace testing_support
