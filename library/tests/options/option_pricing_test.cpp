// FairValue and ImpliedVolatility on an underlying laid over the described calendar
// (options.desc): values against a volatility and model worked out here in double precision,
// the end at delivery, and positions without a usable estimate.
#include <ledra/option_pricing.h>
#include <ledra/stock.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using ledra::Date;
using ledra::FairValue;
using ledra::ImpliedVolatility;
using ledra::Stock;

// Values from a first position on; NaN marks an invalid position.
class Series : public ledra::RealSequence {
public:
    Series(int first, const std::vector<float>& values)
    {
        begin_ = first;
        end_ = first + static_cast<int>(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (std::isnan(values[i])) continue;
            values_[first + i] = values[i];
            invalid_[first + i] = 0;
        }
    }
    int set_node(int, int) override { return 0; }
};

const Date march(2005, 3, 11);
constexpr int days = 5;
constexpr float rate = 0.0087f;
constexpr int flat = 8; // leading days without movement: no volatility to estimate

// The underlying from the first trading day to the last: flat at first, then moving.
std::vector<float> underlying_prices(int n)
{
    std::vector<float> v;
    for (int i = 0; i < n; ++i) v.push_back(i < flat ? 10000.0f : 10000.0f + 120.0f * static_cast<float>((i * 7) % 5));
    return v;
}

int first_pos() { return Stock::datepos(Date(2005, 1, 4)); }
int last_pos() { return Stock::datepos(Date(2005, 6, 30)); }

double normal(double x) { return 0.5 * (1 + std::erf(x / std::sqrt(2.0))); }

// The annualised volatility of the last `days` price ratios up to position p.
double volatility(const std::vector<float>& prices, int index)
{
    double sum = 0, squares = 0;
    for (int k = index - days + 1; k <= index; ++k) {
        const double a = std::log(static_cast<double>(prices[k]) / prices[k - 1]);
        sum += a;
        squares += a * a;
    }
    return std::sqrt((squares * days - sum * sum) * 250 / days / (days - 1));
}

double model(double s, double k, double t, double sigma, double r, bool call)
{
    const double d1 = (std::log(s / k) + (r + sigma * sigma / 2) * t) / (sigma * std::sqrt(t));
    const double d2 = d1 - sigma * std::sqrt(t);
    return call ? s * normal(d1) - k * std::exp(-r * t) * normal(d2)
                : k * std::exp(-r * t) * normal(-d2) - s * normal(-d1);
}

class OptionNodes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(first_pos(), 0);
        prices = underlying_prices(last_pos() - first_pos() + 1);
        underlying = std::make_unique<Series>(first_pos(), prices);
    }
    float years_left(int pos) const { return static_cast<float>(march - Stock::date(pos)) / 365.25f; }

    std::vector<float> prices;
    std::unique_ptr<Series> underlying;
};

TEST_F(OptionNodes, FairValueFollowsTheModelUntilDelivery)
{
    for (float strike : {-9500.0f, 10500.0f}) {
        SCOPED_TRACE(strike);
        FairValue value(*underlying, march, strike, days, rate);
        const int r = value.set(0, 8192);
        const int end = Stock::datepos(Date(2005, 3, 14)); // the first trading day after delivery
        EXPECT_EQ(value.end(), end);
        EXPECT_EQ(r, value.end() - value.begin());
        EXPECT_EQ(value.exp(), 0);
        for (int p = value.begin(); p < end - 1; ++p) {
            const int i = p - first_pos();
            if (i < flat) {
                // Ratios of 1 only: sigma 0 gives no value.
                EXPECT_FALSE(value.is_valid(p)) << p;
                continue;
            }
            ASSERT_TRUE(value.is_valid(p)) << p;
            const double expected =
                model(prices[i], std::fabs(strike), years_left(p), volatility(prices, i), rate, strike < 0);
            EXPECT_NEAR(value.get(p), expected, 0.05 + expected * 2e-4) << p;
        }
        // On the delivery day only the intrinsic value is left.
        const int last = end - 1;
        const float s = prices[last - first_pos()];
        ASSERT_TRUE(value.is_valid(last));
        EXPECT_FLOAT_EQ(value.get(last), strike < 0 ? std::fmax(s - 9500, 0) : std::fmax(10500 - s, 0));
    }
}

TEST_F(OptionNodes, ImpliedVolatilityGivesBackTheEstimate)
{
    FairValue value(*underlying, march, -10000, days, rate);
    ASSERT_GE(value.set(0, 8192), 0);
    // The option's prices from the first trading day, one missing, running past delivery.
    std::vector<float> quotes;
    const int missing = Stock::datepos(Date(2005, 2, 16));
    for (int p = first_pos(); p <= last_pos(); ++p)
        quotes.push_back(p == missing ? NAN : value.is_inbound(p) && value.is_valid(p) ? value.get(p) : 300.0f);
    Series option(first_pos(), quotes);
    ImpliedVolatility iv(*underlying, option, march, -10000, days, rate);
    const int r = iv.set(0, 8192);
    EXPECT_EQ(iv.begin(), first_pos());
    EXPECT_EQ(iv.end(), Stock::datepos(Date(2005, 3, 14)));
    EXPECT_EQ(r, iv.end() - iv.begin());
    EXPECT_EQ(iv.exp(), -2);
    for (int p = iv.begin(); p < iv.end() - 1; ++p) {
        const int i = p - first_pos();
        // Before the estimate's first position, at the missing quote and where sigma is 0.
        if (i < flat || p == missing) {
            EXPECT_FALSE(iv.is_valid(p)) << p;
            continue;
        }
        ASSERT_TRUE(iv.is_valid(p)) << p;
        EXPECT_NEAR(iv.get(p), volatility(prices, i), 0.002) << p;
    }
}

TEST_F(OptionNodes, TooLittleHistoryFails)
{
    Series short_underlying(first_pos(), {10000, 10100, 10050});
    FairValue value(short_underlying, march, -10000, days, rate);
    EXPECT_LT(value.set(0, 8192), 0);
    ImpliedVolatility iv(short_underlying, short_underlying, march, -10000, days, rate);
    EXPECT_LT(iv.set(0, 8192), 0);
}

} // namespace
