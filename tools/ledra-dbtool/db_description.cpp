// `ledra-dbtool build`: a database from a short text description, through the library's writer.
#include "commands.h"

#include <ledra/stock_modify.h>

#include <platform/text_encoding.h>

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <vector>

namespace dbtool {

namespace {

using namespace ledra;

// The day record holds the ex-rights value in 16 bits: a larger number must not wrap into a
// plausible one.
bool fits_record(int exr) { return exr >= -32768 && exr <= 32767; }

// The values that pick out one index record again. They are kept instead of a record pointer, so
// each later line that uses the ID searches the index afresh through find().
struct Instrument {
    StockCode code;
    unsigned char market = 0;
    Date delivery;
    float strike = 0;
    Date first;
};

// Applies a description one line at a time. IDs live only in instruments_ and are not put into the
// records, so they mean nothing once the builder is gone. When line() returns false, error() holds
// the message.
class DescriptionBuilder {
public:
    explicit DescriptionBuilder(std::string source) : source_(std::move(source)) {}

    bool line(int number, const std::string& text);
    const std::string& error() const { return error_; }

private:
    // Returns false in every case so that callers can write return fail(...). The message takes
    // the form source:12: text, with the number that line() stored before parsing.
    bool fail(const std::string& message)
    {
        std::ostringstream os;
        os << source_ << ':' << number_ << ": " << message;
        error_ = os.str();
        return false;
    }
    bool date(std::istream& is, Date& d, bool zero_allowed);
    StockIndexRec* find(const std::string& id);
    bool write_day(const std::string& id, Date d, const RealP4VE& day);
    static std::string rest(std::istream& is);

    std::string source_;
    int number_ = 0;
    std::string error_;
    std::map<std::string, Instrument> instruments_;
};

// Takes what is left of the line, without surrounding blanks, or an empty string at the end. The
// result is in code page 932, so the callers' 32-byte limit counts those bytes: two katakana are 4
// bytes here, though 6 in UTF-8.
std::string DescriptionBuilder::rest(std::istream& is)
{
    std::string text;
    std::getline(is >> std::ws, text);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return platform::text::utf8_to_cp932(text);
}

bool DescriptionBuilder::date(std::istream& is, Date& d, bool zero_allowed)
{
    std::string word;
    if (!(is >> word)) return fail("a date is missing");
    d = Date(word.c_str());
    // Only the exact word 0 may stand for the null date, and only where the caller permits it;
    // other words that give a null date are errors.
    if (!d && !(zero_allowed && word == "0")) return fail("not a date: " + word);
    return true;
}

// Finds the record by name position, market, delivery, strike and first day. The exact float
// comparison holds because the inserted record got its strike from the same Instrument. Returns
// null for an unknown ID or when no record matches.
StockIndexRec* DescriptionBuilder::find(const std::string& id)
{
    auto it = instruments_.find(id);
    if (it == instruments_.end()) return nullptr;
    const Instrument& in = it->second;
    int namepos = StockModify::select_name(in.code);
    StockIndexRec* recs = Stock::index.begin();
    for (int i = 0; i < Stock::num_records(); ++i) {
        StockIndexRec& r = recs[i];
        if (r && r.namepos == namepos && r.market == in.market && r.delivery == in.delivery &&
            r.strike == in.strike && r.first == in.first)
            return &r;
    }
    return nullptr;
}

bool DescriptionBuilder::write_day(const std::string& id, Date d, const RealP4VE& day)
{
    StockIndexRec* rec = find(id);
    if (!rec) return fail("unknown instrument " + id);
    int p = Stock::datepos(d);
    if (p < 0) return fail("not a trading day");
    if (!rec->is_including(d)) return fail("outside the instrument's term");
    // Only high and low are compared, so a day with equal values passes, and so does the close of
    // -1 that norecord sets.
    if (day.high < day.low) return fail("the high is below the low");
    StockModify s;
    s.select(rec);
    P4VE out;
    if (s.prepare_modifier(out, day) & RealP4VE::OutOfRange) return fail("a value does not fit a day record");
    if (s.modify_price(p, out) < 0) return fail("cannot write the price");
    return true;
}

bool DescriptionBuilder::line(int number, const std::string& text)
{
    number_ = number;
    // Everything from the first # on is dropped, even inside a name. Without a #, find gives npos
    // and substr keeps the whole line.
    std::istringstream is(text.substr(0, text.find('#')));
    std::string word;
    if (!(is >> word)) return true;
    if (word == "day") {
        Date d;
        int n = 0;
        // Skipping blanks before testing for the end keeps trailing spaces from being reported as
        // a missing date. Each date is added as soon as it is read, so they must be in ascending
        // order.
        while (is >> std::ws, !is.eof()) {
            if (!date(is, d, false)) return false;
            if (StockModify::new_date(d, nullptr, nullptr) < 0) return fail("a day must be later than the newest");
            ++n;
        }
        return n ? true : fail("day needs a date");
    }
    if (word == "days") {
        Date from, to;
        if (!date(is, from, false) || !date(is, to, false)) return false;
        // Adds weekdays only and knows no holidays: Friday to Monday adds two days. A range whose
        // start is after its end adds none and still succeeds.
        for (Date d = from; d && d <= to; d = d + 1) {
            int wd = d.day_of_week();
            if (wd == 0 || wd == 6) continue;
            if (StockModify::new_date(d, nullptr, nullptr) < 0) return fail("a day must be later than the newest");
        }
        return true;
    }
    if (word == "name") {
        std::string code;
        if (!(is >> code)) return fail("name needs a code");
        StockNameRec rec{};
        rec.code = StockCode(code.c_str());
        if (!rec.code || StockCode::last_market) return fail("not a code: " + code);
        std::string name = rest(is);
        if (name.size() > 32) return fail("a name has at most 32 bytes");
        name.copy(rec.name, name.size());
        if (StockModify::insert_name(rec) < 0) return fail("duplicate code or full names table: " + code);
        return true;
    }
    if (word == "instrument") {
        std::string id, code;
        Instrument in;
        StockIndexRec rec{};
        if (!(is >> id >> code)) return fail("instrument ID CODE[.m] DELIVERY STRIKE FIRST LAST [UNIT]");
        if (instruments_.count(id)) return fail("duplicate instrument " + id);
        in.code = StockCode(code.c_str());
        // Read right after the code is converted, since this static member holds the market of the
        // latest conversion.
        in.market = StockCode::last_market;
        if (!in.code) return fail("not a code: " + code);
        if (!date(is, in.delivery, true)) return false;
        // The sign is kept as written. The demo database stores calls with negative strikes, so a
        // call at 15000 is given as -15000.
        if (!(is >> in.strike)) return fail("the strike is missing");
        if (!date(is, in.first, false) || !date(is, rec.last, true)) return false;
        rec.unit = 1;
        // UNIT is optional: at the end of the line the 1 set above stays, while anything
        // unreadable is an error.
        if (!(is >> std::ws).eof() && !(is >> rec.unit)) return fail("bad unit");
        int namepos = StockModify::select_name(in.code);
        // A code without a name yet gets an entry with an empty text. A name line for the same
        // code must therefore come before its first instrument line, or it fails as a duplicate.
        if (namepos < 0) {
            StockNameRec name{};
            name.code = in.code;
            namepos = StockModify::insert_name(name);
            if (namepos < 0) return fail("full names table");
        }
        rec.namepos = static_cast<std::uint16_t>(namepos);
        // The finest unit of the days written decides the instrument's units.
        rec.pexp = rec.vexp = 10;
        rec.delivery = in.delivery;
        rec.first = in.first;
        rec.strike = in.strike;
        rec.market = in.market;
        if (!StockModify::insert_static(rec))
            return fail("cannot insert " + id + " (term outside the calendar or overlapping a shared slot)");
        // Registered only after the insert succeeded, so every ID in the map had a record made for
        // it.
        instruments_[id] = in;
        return true;
    }
    if (word == "price") {
        std::string id;
        Date d;
        RealP4VE day;
        int exr = 0;
        if (!(is >> id) || !date(is, d, false)) return fail("price ID DATE OPEN HIGH LOW CLOSE VOLUME [OI [EXR]]");
        if (!(is >> day.open >> day.high >> day.low >> day.close >> day.volume)) return fail("prices are missing");
        // The optional fields go by position, so an EXR can only be given after an OI.
        if (!(is >> std::ws).eof() && !(is >> day.oi)) return fail("bad open interest");
        if (!(is >> std::ws).eof() && !(is >> exr)) return fail("bad ex-rights value");
        if (!fits_record(exr)) return fail("bad ex-rights value");
        // The range check must come before this cast: 40000 would turn into -25536.
        day.exr = static_cast<std::int16_t>(exr);
        return write_day(id, d, day);
    }
    if (word == "notrade" || word == "norecord") {
        std::string id;
        Date d;
        RealP4VE day;
        int exr = 0;
        if (!(is >> id) || !date(is, d, false)) return fail(word + " ID DATE");
        if (word == "notrade" && !(is >> std::ws).eof() && !(is >> exr)) return fail("bad ex-rights value");
        if (!fits_record(exr)) return fail("bad ex-rights value");
        day.exr = static_cast<std::int16_t>(exr);
        // The close of -1 is all that tells norecord from a notrade line without an ex-rights
        // value.
        if (word == "norecord") day.close = -1;
        return write_day(id, d, day);
    }
    if (word == "drop") {
        std::string id;
        if (!(is >> id)) return fail("drop ID");
        StockIndexRec* rec = find(id);
        if (!rec) return fail("unknown instrument " + id);
        if (StockModify::drop(rec) < 0) return fail("cannot drop " + id);
        // Frees the ID, so a later instrument line may use it again.
        instruments_.erase(id);
        return true;
    }
    if (word == "rename") {
        std::string from, to;
        if (!(is >> from >> to)) return fail("rename CODE NEWCODE [TEXT]");
        const StockNameRec* old = Stock::namerec(StockCode(from.c_str()));
        if (!old) return fail("unknown code " + from);
        // Starting from a copy of the old record keeps its text when the line gives no new one.
        StockNameRec rec = *old;
        rec.code = StockCode(to.c_str());
        std::string name = rest(is);
        if (name.size() > 32) return fail("a name has at most 32 bytes");
        if (!name.empty()) {
            // Cleared first because copy writes no terminator: XY over ABCDE would otherwise read
            // XYCDE.
            std::fill(std::begin(rec.name), std::end(rec.name), 0);
            name.copy(rec.name, name.size());
        }
        if (StockModify::modify_name(StockCode(from.c_str()), rec) < 0) return fail("cannot rename " + from);
        // find() looks up the name position by code, so instruments still holding the old code
        // would no longer be found.
        for (auto& [id, in] : instruments_)
            if (in.code == StockCode(from.c_str())) in.code = rec.code;
        return true;
    }
    return fail("unknown item: " + word);
}

} // namespace

// Returns 2 for wrong usage, 1 for a failure and 0 on success. Lines take effect in order and the
// first failing one ends the run; nothing here undoes those before it.
int build(const std::vector<std::string>& args)
{
    if (args.size() != 3) {
        std::cerr << "ledra-dbtool: build DESCRIPTION PATH" << std::endl;
        return 2;
    }
    std::ifstream in(args[1]);
    if (!in) {
        std::cerr << "ledra-dbtool: cannot read " << args[1] << std::endl;
        return 1;
    }
    // Taken once the description is open and held until return, so all lines are applied under one
    // lock.
    DBWriteLock lock;
    DescriptionBuilder builder(args[1]);
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        // Files with CRLF line ends leave a carriage return here, which rest() does not trim and
        // which would end up in a name.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (!builder.line(number, text)) {
            std::cerr << "ledra-dbtool: " << builder.error() << std::endl;
            return 1;
        }
    }
    return 0;
}

} // namespace dbtool
