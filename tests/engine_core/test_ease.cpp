// Easing curves: exact endpoints and known values of the standard curves.
#include <gtest/gtest.h>
#include "engine/Ease.h"

namespace eng {
namespace {

// Checks eng::ease against a table of curves and against two rules about its behaviour. The table
// test asks for exact results at t = 0 and t = 1 and for the listed values at a quarter and a
// half, within a small tolerance. The other two tests look at the period argument of the elastic
// curve and at the symmetry of the in-out curves.
struct EaseCase {
    EaseType type;
    float quarter, half;  // values at t = 0.25 and t = 0.5 (period 0.3 for the elastic curves)
};

TEST(Ease, EndpointsAndKnownValues) {
    const EaseCase cases[] = {
        {EaseType::Linear, 0.25f, 0.5f},
        {EaseType::SineIn, 0.0761205f, 0.2928932f},
        {EaseType::SineOut, 0.3826834f, 0.7071068f},
        {EaseType::SineInOut, 0.1464466f, 0.5f},
        {EaseType::BackIn, -0.0641366f, -0.0876975f},
        {EaseType::BackOut, 0.8174097f, 1.0876975f},
        {EaseType::BackInOut, -0.0996818f, 0.5f},
        {EaseType::ElasticIn, -0.0055243f, -0.015625f},
        {EaseType::ElasticOut, 0.9116117f, 1.015625f},
        {EaseType::ElasticInOut, -0.0078125f, 0.5f},
        {EaseType::BounceIn, 0.0273438f, 0.234375f},
        {EaseType::BounceOut, 0.4726563f, 0.765625f},
        {EaseType::BounceInOut, 0.1171875f, 0.5f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(easeName(c.type));
        // The ends are compared exactly, not within a tolerance, so a curve that only comes close
        // to 0 or 1 fails here.
        EXPECT_EQ(ease(c.type, 0), 0.0f);
        EXPECT_EQ(ease(c.type, 1), 1.0f);
        EXPECT_NEAR(ease(c.type, 0.25f), c.quarter, 2e-5);
        EXPECT_NEAR(ease(c.type, 0.5f), c.half, 2e-5);
    }
}

TEST(Ease, ElasticPeriodChangesTheWobble) {
    EXPECT_NE(ease(EaseType::ElasticOut, 0.3f, 0.3f), ease(EaseType::ElasticOut, 0.3f, 0.6f));
    EXPECT_EQ(ease(EaseType::ElasticOut, 0.3f, 0), ease(EaseType::ElasticOut, 0.3f, 0.3f)) << "0 means default";
}

TEST(Ease, InOutCurvesAreSymmetric) {
    for (EaseType t : {EaseType::SineInOut, EaseType::BackInOut, EaseType::ElasticInOut, EaseType::BounceInOut}) {
        SCOPED_TRACE(easeName(t));
        // Each x is paired with its mirror 1 - x, and the two results must add up to 1.
        // BounceInOut gives 0.1171875 at 0.25, for example, so it has to give 0.8828125 at 0.75.
        for (float x : {0.1f, 0.2f, 0.35f, 0.45f}) EXPECT_NEAR(ease(t, x) + ease(t, 1 - x), 1.0f, 1e-5) << x;
    }
}

}  // namespace
}  // namespace eng
