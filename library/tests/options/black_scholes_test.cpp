// The model functions against values worked out in double precision with the exact normal
// distribution, at and after delivery, and the implied volatility's two searches.
#include <ledra/black_scholes.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using ledra::BlackScholes;

TEST(NormalDistribution, CumulativeIsHalfAtZeroAndSymmetric)
{
    EXPECT_FLOAT_EQ(BlackScholes::snormdist(0), 0.5f);
    for (float x : {0.1f, 0.5f, 1.0f, 1.96f, 3.0f, 6.0f}) {
        EXPECT_NEAR(BlackScholes::snormdist(-x), 1.0f - BlackScholes::snormdist(x), 1e-6f) << x;
        EXPECT_NEAR(BlackScholes::snormdist(x), 0.5 * (1 + std::erf(x / std::sqrt(2.0))), 1e-6) << x;
    }
    EXPECT_NEAR(BlackScholes::normdist(0), 0.3989423f, 1e-7f);
}

struct ModelCase {
    const char* name;
    float s, k, t, sigma, r;
    double call, put, delta_call, gamma, kappa, theta_call, theta_put;
};

class ModelValues : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ModelValues, MatchTheClosedForm)
{
    const ModelCase& c = GetParam();
    BlackScholes m;
    m.bs_prepare(c.s, c.t, c.sigma, c.r);
    m.bs_prepare_strike(c.k);
    auto near = [](double expected) { return std::fabs(expected) * 2e-4 + 2e-4; };
    EXPECT_NEAR(m.bs_call(), c.call, near(c.call));
    EXPECT_NEAR(m.bs_put(), c.put, near(c.put));
    EXPECT_NEAR(m.bs_delta_call(), c.delta_call, 1e-4);
    EXPECT_NEAR(m.bs_delta_put(), c.delta_call - 1, 1e-4);
    EXPECT_NEAR(m.bs_gamma(), c.gamma, near(c.gamma));
    EXPECT_NEAR(m.bs_kappa(), c.kappa, near(c.kappa));
    EXPECT_NEAR(m.bs_theta_call(), c.theta_call, near(c.theta_call));
    EXPECT_NEAR(m.bs_theta_put(), c.theta_put, near(c.theta_put));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModelValues,
    ::testing::Values(ModelCase{"AtTheMoneyWithoutRate", 100, 100, 0.25f, 0.2f, 0, 3.98776, 3.98776, 0.519939,
                                0.0398444, 19.9222, -7.96888, -7.96888},
                      ModelCase{"InTheMoneyWithRate", 100, 95, 0.5f, 0.3f, 0.05f, 12.3279, 4.98236, 0.679291,
                                0.0168735, 25.3103, -10.3732, -5.74043},
                      ModelCase{"IndexMonthBeforeDelivery", 9500, 10000, 30 / 365.25f, 0.25f, 0.0087f, 98.7089,
                                591.566, 0.251395, 0.000468244, 867.742, -1340.51, -1253.58}),
    [](const auto& info) { return std::string(info.param.name); });

struct ExpiredCase {
    float s, k, t;
    float call, put, delta_call, delta_put;
};

TEST(ModelAtDelivery, IntrinsicValuesAndFiniteGreeks)
{
    const ExpiredCase cases[] = {
        {110, 100, 0, 10, 0, 1, 0},
        {90, 100, 0, 0, 10, 0, -1},
        {100, 100, 0, 0, 0, 0, 0},
        {110, 100, -0.01f, 10, 0, 1, 0}, // after delivery
    };
    for (const ExpiredCase& c : cases) {
        BlackScholes m;
        m.bs_prepare(c.s, c.t, 0.2f, 0.05f);
        m.bs_prepare_strike(c.k);
        SCOPED_TRACE(::testing::Message() << "S " << c.s << " K " << c.k << " T " << c.t);
        EXPECT_EQ(m.bs_call(), c.call);
        EXPECT_EQ(m.bs_put(), c.put);
        EXPECT_EQ(m.bs_delta_call(), c.delta_call);
        EXPECT_EQ(m.bs_delta_put(), c.delta_put);
        EXPECT_EQ(m.bs_gamma(), 0);
        EXPECT_EQ(m.bs_kappa(), 0);
        EXPECT_EQ(m.bs_theta_call(), 0);
        EXPECT_EQ(m.bs_theta_put(), 0);
    }
}

TEST(ImpliedVolatility, NewtonFindsTheSigmaOfThePrice)
{
    BlackScholes m;
    m.bs_prepare(100, 0.25f, 0.7f, 0); // the prepared sigma plays no part
    m.bs_prepare_strike(100);
    EXPECT_NEAR(m.bs_iv_call(3.99f, 0.2f), 0.2f, 0.001f);
    EXPECT_NEAR(m.bs_iv_put(3.99f, 0.2f), 0.2f, 0.001f);
    m.bs_prepare(100, 0.5f, 0.7f, 0.05f);
    m.bs_prepare_strike(95);
    EXPECT_NEAR(m.bs_iv_call(12.3279f, 0.1f), 0.3f, 0.001f);
    EXPECT_NEAR(m.bs_iv_put(4.98236f, 0.5f), 0.3f, 0.001f);
}

TEST(ImpliedVolatility, ScanTakesTheClosestSigmaWhenNoneFits)
{
    // Below the intrinsic value 10 (rate 0) no sigma fits: the Newton steps run below 0 and the
    // scan settles where the value comes nearest, at the intrinsic value.
    BlackScholes m;
    m.bs_prepare(110, 0.25f, 0.2f, 0);
    m.bs_prepare_strike(100);
    const float sigma = m.bs_iv_call(5, 0.05f);
    EXPECT_GT(sigma, 0);
    EXPECT_LE(sigma, 0.05f);
    m.bs_prepare(110, 0.25f, sigma, 0);
    m.bs_prepare_strike(100);
    EXPECT_NEAR(m.bs_call(), 10, 0.001f);
}

TEST(ImpliedVolatility, HugeOrInfiniteGuessesEnd)
{
    BlackScholes m;
    m.bs_prepare(100, 0.25f, 0.2f, 0);
    m.bs_prepare_strike(100);
    // Newton's steps from such a sigma go nowhere, and the scan down from the guess ends at its
    // first step, where 0.001 is lost in the rounding: a huge guess is the scan's only and so its
    // best sigma. An infinite guess has no error the scan could take, so the last Newton value
    // (not a number) is returned.
    EXPECT_EQ(m.bs_iv_call(3.99f, 1e30f), 1e30f);
    EXPECT_EQ(m.bs_iv_put(3.99f, 1e30f), 1e30f);
    EXPECT_TRUE(std::isnan(m.bs_iv_call(3.99f, std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(m.bs_iv_put(3.99f, std::numeric_limits<float>::infinity())));
}

} // namespace
