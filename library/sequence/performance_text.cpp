// The performance text of a result: the statistic lines and the position lines, written by show
// and read back by read.
#include <ledra/stock.h>
#include <ledra/total_position_profit.h>

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>
#include <vector>

namespace ledra {

namespace {

const char* const Labels[7] = {
    "Total trades        ", "Net profits         ", "Percent winners     ", "Avg. win / loss     ",
    "Maximum drawdown    ", "Flat days           ", "Avg. trading days   ",
};
const char VariableLabel[] = "Variable value      ";

// Words of the text are at most this long; a longer one is outside the format.
constexpr std::size_t MaxWord = 255;

enum class Word { ok, none, too_long };

bool is_blank(int c) {
    return c == ' ' || c == '\t';
}
bool is_line_end(int c) {
    return c == '\n' || c == '\r' || c == std::char_traits<char>::eof();
}

void skip_blanks(std::istream& is) {
    while (is_blank(is.peek()))
        is.get();
}

// Skips blanks, then reads the characters up to the next blank or line end.
Word read_word(std::istream& is, std::string& word) {
    word.clear();
    skip_blanks(is);
    for (int c = is.peek(); !is_blank(c) && !is_line_end(c); c = is.peek()) {
        if (word.size() == MaxWord) {
            // Outside the format: the reading ends here.
            is.setstate(std::ios::failbit);
            return Word::too_long;
        }
        word.push_back(static_cast<char>(is.get()));
    }
    return word.empty() ? Word::none : Word::ok;
}

// Reads the rest of the line including its end; keeps its first characters.
std::string rest_of_line(std::istream& is) {
    std::string rest;
    for (int c = is.get(); c != std::char_traits<char>::eof() && c != '\n'; c = is.get()) {
        if (rest.size() < MaxWord + 1) rest.push_back(static_cast<char>(c));
    }
    if (is.eof() && !is.bad()) is.clear(is.rdstate() & ~std::ios::failbit);
    return rest;
}

// Reads the label words that follow a line's first word; false when one differs.
bool expect_words(std::istream& is, std::initializer_list<const char*> words) {
    std::string word;
    for (const char* expected : words) {
        if (read_word(is, word) != Word::ok || word != expected) return false;
    }
    return true;
}

// A whole word as a number, the way a stream reads one.
template <class T> bool parse_number(const std::string& word, T& value) {
    std::istringstream in(word);
    in.imbue(std::locale::classic());
    in >> value;
    return !in.fail() && in.peek() == std::char_traits<char>::eof();
}

// A real number as the writer shows it, infinities and NaN included.
bool parse_real(const std::string& word, float& value) {
    if (word == "inf" || word == "-inf") {
        value = word[0] == '-' ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        return true;
    }
    if (word == "nan" || word == "-nan") {
        value = std::copysign(std::numeric_limits<float>::quiet_NaN(), word[0] == '-' ? -1.0f : 1.0f);
        return true;
    }
    return parse_number(word, value);
}

// The line without the blanks and CR at its end.
std::string trimmed(std::string line) {
    while (!line.empty() && (line.back() == '\r' || is_blank(line.back())))
        line.pop_back();
    return line;
}

// How many units in the last place around a decimal sum are tried.
constexpr int SumNeighbours = 4;

// A number as the writer shows it.
std::string shown(float value) {
    std::ostringstream os;
    os << value;
    return os.str();
}

int clamp_to_int(long long v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

} // namespace

std::ostream& TotalPositionProfit::show_statistics(std::ostream& os, int k) const {
    const int trades = num_trades();
    const float net = loss_sum_ + win_sum_;
    // A line asked of a result without trades shows 0 where it would divide by the trade count.
    const int divisor = trades != 0 ? trades : 1;
    switch (k) {
    case 0:
        os << trades;
        break;
    case 1:
        os << net << " (" << net / divisor << "/trade)";
        break;
    case 2:
        os << (static_cast<long long>(wins_) * 1000 / divisor) / 10.0 << '%';
        break;
    case 3:
        if (loss_sum_ >= 0)
            os << '*';
        else if (wins_ == 0)
            os << '0';
        else
            os << -(win_sum_ / wins_) / (loss_sum_ / losses_);
        os << " (";
        if (wins_ == 0)
            os << '0';
        else
            os << win_sum_ / wins_;
        os << '/';
        // + 0.0f: a loss sum of 0 (trades that broke even) shows as 0, not -0.
        if (losses_ == 0)
            os << '0';
        else
            os << -loss_sum_ / losses_ + 0.0f;
        os << ')';
        break;
    case 4: {
        int peak, trough, flat_start, flat_end;
        get_drawdowns(peak, trough, flat_start, flat_end);
        const float drawdown = peak >= 0 ? values_[peak] - values_[trough] : 0.0f;
        os << drawdown;
        if (drawdown != 0) os << " from " << Stock::date(peak) << " to " << Stock::date(trough);
        break;
    }
    case 5: {
        int peak, trough, flat_start, flat_end;
        get_drawdowns(peak, trough, flat_start, flat_end);
        const int days = flat_end - flat_start;
        os << days;
        if (days != 0) os << " from " << Stock::date(flat_start) << " to " << Stock::date(flat_end);
        break;
    }
    case 6:
        os << holding_days_ / divisor;
        break;
    default:
        break;
    }
    return os;
}

std::ostream& TotalPositionProfit::show_statistics(std::ostream& os, const float* variable) const {
    if (variable != nullptr) os << VariableLabel << *variable << '\n';
    if (num_trades() == 0 || begin_ >= end_) return os << "No trade.\n";
    for (int k = 0; k < 7; ++k) {
        os << Labels[k];
        show_statistics(os, k) << '\n';
    }
    return os;
}

int TotalPositionProfit::show(std::ostream& os, const TotalNumPositions* positions, const float* variable) const {
    show_statistics(os, variable);
    if (!os) return -1;
    if (num_trades() == 0 || begin_ >= end_) return 0;
    const std::ios::fmtflags flags = os.flags();
    const std::streamsize precision = os.precision();
    const float net = std::fabs(loss_sum_ + win_sum_);
    os.setf(std::ios::fixed, std::ios::floatfield);
    os.precision(net > 1000 ? 0 : net > 100 ? 1 : 2);
    for (int i = begin_; i < end_; ++i) {
        os << i << '\t';
        if (is_valid(i))
            os << values_[i];
        else
            os << '*';
        if (positions != nullptr) {
            os << '\t';
            if (positions->is_inbound(i) && positions->is_valid(i))
                os << positions->get(i);
            else
                os << '*';
        }
        os << '\n';
    }
    os.flags(flags);
    os.precision(precision);
    if (!os) return -1;
    return end_ - begin_;
}

bool TotalPositionProfit::split_by_averages(const std::string& line, bool have_net, float net) {
    const std::size_t open = line.find('(');
    float average_win = 0, average_loss = 0;
    if (open == std::string::npos || std::sscanf(line.c_str() + open, "(%f/%f)", &average_win, &average_loss) != 2 ||
        !std::isfinite(average_win) || !std::isfinite(average_loss))
        return false;
    const float win = wins_ > 0 ? average_win * wins_ : 0.0f;
    const float loss = losses_ > 0 ? -average_loss * losses_ : 0.0f;
    // Six digits of an average leave each sum uncertain in its sixth digit. Profits are prices
    // times units, short decimals: the shortest decimals within that margin that bring back the
    // net line and this line as written are taken for the sums.
    const auto shows = [this](int k) {
        std::ostringstream os;
        show_statistics(os, k);
        return os.str();
    };
    const auto reproduces = [&](float w, float l) {
        win_sum_ = w;
        loss_sum_ = l;
        return (!have_net || shows(1) == written_net_) && shows(3) == line;
    };
    // The sums were added up in float, so they may lie a few units in the last place off the
    // decimal they stand for: those neighbours come after the decimals themselves.
    const auto candidates = [](float x) {
        std::vector<float> near{x};
        double scale = 1;
        for (int places = 0; places <= 6; ++places, scale *= 10) {
            const float rounded = static_cast<float>(std::round(static_cast<double>(x) * scale) / scale);
            if (std::fabs(rounded - x) <= 1e-5f * std::fabs(x) && rounded != near.back()) near.push_back(rounded);
        }
        const std::size_t decimals = near.size();
        for (int step = 1; step <= SumNeighbours; ++step) {
            for (std::size_t k = 0; k < decimals; ++k) {
                float up = near[k], down = near[k];
                for (int n = 0; n < step; ++n) {
                    up = std::nextafter(up, std::numeric_limits<float>::infinity());
                    down = std::nextafter(down, -std::numeric_limits<float>::infinity());
                }
                near.push_back(up);
                near.push_back(down);
            }
        }
        return near;
    };
    const std::vector<float> wins = candidates(win), losses = candidates(loss);
    for (float w : wins) {
        for (float l : losses) {
            if (reproduces(w, l)) return true;
        }
    }
    // A text written elsewhere: keep its net where one sum can carry it.
    if (have_net) {
        win_sum_ = win;
        loss_sum_ = net - win;
        if (shown(win_sum_ + loss_sum_) == shown(net)) return true;
        win_sum_ = net - loss;
        loss_sum_ = loss;
        if (shown(win_sum_ + loss_sum_) == shown(net)) return true;
    }
    win_sum_ = win;
    loss_sum_ = loss;
    return true;
}

void TotalPositionProfit::split_net(bool have_ratio, float ratio, const std::string& line) {
    const float net = loss_sum_;
    const bool marked = win_sum_ < 0;
    // The averages in parentheses give the sums directly; the ratio rebuilds them only through a
    // badly conditioned divisor, so it serves when they cannot be read.
    if (wins_ >= 0 && losses_ >= 0 && split_by_averages(line, marked, marked ? net : 0.0f)) return;
    if (wins_ == 0 && losses_ > 0) {
        // Only losing trades: the whole net is theirs.
        win_sum_ = 0;
        loss_sum_ = net;
        return;
    }
    if (!have_ratio || wins_ <= 0 || losses_ <= 0 || !marked) {
        win_sum_ = net;
        loss_sum_ = 0;
        return;
    }
    const float scale = ratio / losses_;
    const float divisor = scale - 1.0f / wins_;
    const float win = scale * net / divisor;
    if (net != 0 && divisor != 0 && std::isfinite(win)) {
        win_sum_ = win;
        loss_sum_ = net - win;
    } else {
        win_sum_ = net;
        loss_sum_ = 0;
    }
}

int TotalPositionProfit::read_header(std::istream& is, float* variable) {
    std::string word;
    if (read_word(is, word) != Word::ok || !is) return -1;
    if (word == "Variable") {
        float value;
        if (expect_words(is, {"value"})) {
            if (read_word(is, word) != Word::ok || !parse_real(word, value)) return -1;
            if (variable != nullptr) *variable = value;
        }
    } else if (word == "Total") {
        int total;
        if (expect_words(is, {"trades"}) && is >> total) {
            // A count below 0 is no count; the split waits for the percent line.
            if (total < 0) return -1;
            losses_ = total;
            wins_ = total > 0 ? -1 : 0;
        }
    } else if (word == "Net") {
        float net;
        if (expect_words(is, {"profits"}) && is >> net) {
            loss_sum_ = net;
            win_sum_ = -1.0f;
            // Kept as written, so that the sums rebuilt later can be held to it.
            written_net_ = shown(net) + trimmed(rest_of_line(is));
            return 0;
        }
    } else if (word == "Percent") {
        float percent;
        if (expect_words(is, {"winners"}) && is >> percent && wins_ == -1 && losses_ > 0) {
            const int total = losses_;
            // A text may claim any percentage; the winners stay within the trades.
            const double winners = std::floor(static_cast<double>(percent) / 100 * total + 0.5);
            wins_ = winners >= total ? total : winners > 0 ? static_cast<int>(winners) : 0;
            losses_ = total - wins_;
        }
    } else if (word == "Avg.") {
        if (read_word(is, word) == Word::too_long) return -1;
        if (word == "win" && expect_words(is, {"/", "loss"})) {
            skip_blanks(is);
            const std::string line = trimmed(rest_of_line(is));
            float ratio = 0;
            bool have_ratio = false;
            if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) {
                std::istringstream in(line);
                in.imbue(std::locale::classic());
                if (!(in >> ratio)) return -1;
                have_ratio = true;
            }
            if (!is) return -1;
            split_net(have_ratio, ratio, line);
            return 0;
        }
        int days;
        if (word == "trading" && expect_words(is, {"days"}) && is >> days)
            holding_days_ = clamp_to_int(static_cast<long long>(days) * (static_cast<long long>(wins_) + losses_));
    } else if (word == "No") {
        if (expect_words(is, {"trade."})) {
            wins_ = losses_ = 0;
            win_sum_ = loss_sum_ = 0;
            holding_days_ = 0;
            if (!is) return -1;
            rest_of_line(is);
            return 1;
        }
    }
    if (!is) return -1;
    rest_of_line(is);
    return 0;
}

int TotalPositionProfit::read_elem(std::istream& is, TotalNumPositions& positions) {
    std::string word;
    int pos;
    if (read_word(is, word) != Word::ok || !parse_number(word, pos) || pos < 0 || pos >= Size) return -1;
    // The whole line is read before anything is stored: a malformed line leaves nothing behind.
    if (read_word(is, word) != Word::ok) return -1;
    float value = 0;
    const bool has_value = word != "*";
    if (has_value && !parse_number(word, value)) return -1;
    int held = 0;
    bool has_held = false;
    skip_blanks(is);
    if (!is_line_end(is.peek())) {
        if (read_word(is, word) != Word::ok) return -1;
        has_held = word != "*";
        if (has_held && (!parse_number(word, held) || held < -32768 || held > 32767)) return -1;
    }
    if (has_value) set_elem(pos, value);
    if (has_held) positions.set_elem(pos, static_cast<short>(held));
    rest_of_line(is);
    return 0;
}

int TotalPositionProfit::read(std::istream& is, TotalNumPositions& positions, float* variable) {
    init(false);
    positions.init();
    written_net_.clear();
    if (variable != nullptr) *variable = -FLT_MAX;
    for (;;) {
        is >> std::ws;
        if (!std::isalpha(is.peek())) break;
        const int r = read_header(is, variable);
        if (r < 0) return -1;
        if (r > 0) break;
    }
    // Counts given without the percent line that splits them cannot be shown again.
    if (wins_ < 0) return -1;
    if (is.bad()) return -1;
    // Looking past the last line sets the stream's end and fail flags: a text that ends after its
    // statistic lines (or is empty) has no position lines, which is no error.
    if (is.eof()) return 0;
    if (is.fail()) return -1;
    is >> std::ws;
    if (is.peek() == std::char_traits<char>::eof()) return 0;
    int lines = 0;
    for (;;) {
        is >> std::ws;
        if (!std::isdigit(is.peek())) break;
        if (read_elem(is, positions) < 0) break;
        ++lines;
    }
    if (lines > 0) {
        set_filled();
        positions.set_filled();
    }
    return lines;
}

} // namespace ledra
