// Crowds on fixture levels: placement, lines handed to stations and trimmed, the common walk
// time, the queue along the line, arrivals, locked houses, deaths on the way, and the houses'
// counters.

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "game/gameplay/GameplayFixture.h"

using namespace gameplay_test;

using Walk = GameplayFixture;

namespace {

// Hands out distinct, stable addresses for comparing which picture is shown. No texture lies
// behind them, so nothing may read through one. i must stay within 0 to 15; this file uses 0 to 3
// for ordinary pictures and 8 to 11 for full-house ones.
const hw::Texture* FakeTexture(int i) {
    static int cells[16];
    return reinterpret_cast<const hw::Texture*>(&cells[i]);
}

}  // namespace

// Five walkers take three columns of two and four take two, so the level is five columns wide.
// Both crowds must be laid out before the scale is settled, or the first would keep a scale based
// on its own three columns.
TEST_F(Walk, CrowdsStandColumnsFirstAtTheFinalScale) {
    Level* l = PlayLevel({{EColor::blue, 5, {1, 2}}, {EColor::pink, 4, {-3, 0}}}, {});
    // Widths 3 + 2: every walker sees the scale of the whole level.
    EXPECT_NEAR(l->scale, 0.65f, 1e-5f);
    StartStation& s = Station(*l, 0);
    ASSERT_EQ(s.walkers->size(), 5u);
    const float d = 0.96f;
    // Listed in spawn order: left column top then bottom, middle column top then bottom, and the
    // fifth walker alone at the top of the right column.
    hw::Vec2 expect[] = {{1 - d, 2}, {1 - d, 2 - d}, {1, 2}, {1, 2 - d}, {1 + d, 2}};
    for (size_t i = 0; i < 5; ++i) {
        Walker* w = (*s.walkers)[i].Get();
        EXPECT_NEAR(Pos2(*w).x, expect[i].x, 1e-5f) << i;
        EXPECT_NEAR(Pos2(*w).y, expect[i].y, 1e-5f) << i;
        EXPECT_FLOAT_EQ(w->scale, 0.65f);
        EXPECT_EQ(w->color(), EColor::blue);
    }
    EXPECT_EQ(Station(*l, 1).walkers->size(), 4u);
}

// GetStartStation gives the first station of a colour that still lacks a line, so its answer moves
// from station 0 to station 1 and then to null as lines are given. It is also null for a colour
// the level does not have. GetTargetStation does not depend on lines, and one house may receive
// several.
TEST_F(Walk, TwoStationsOfOneColourTakeLinesInOrder) {
    Level* l = PlayLevel({{EColor::blue, 1, {-2, 0}}, {EColor::blue, 1, {2, 0}}},
                         {{EColor::blue, 2, {0, 6}}});
    EXPECT_EQ(l->GetStartStation(EColor::blue), &Station(*l, 0));
    EXPECT_EQ(l->GetStartStation(EColor::pink), nullptr);
    EXPECT_FALSE(l->CheckAndGo());  // no line yet: nothing starts
    GiveLine(Station(*l, 0), House(*l, 0), {-2, 0.25f}, {0, 6});
    EXPECT_EQ(l->GetStartStation(EColor::blue), &Station(*l, 1));
    // One line out of two is not enough: the call must refuse and leave isPlaying untouched.
    EXPECT_FALSE(l->CheckAndGo());
    EXPECT_FALSE(l->isPlaying);
    GiveLine(Station(*l, 1), House(*l, 0), {2, 0.25f}, {0, 6});
    EXPECT_EQ(l->GetStartStation(EColor::blue), nullptr);
    EXPECT_EQ(l->GetTargetStation(EColor::blue), &House(*l, 0));
    EXPECT_EQ(l->GetTargetStation(EColor::green), nullptr);
    EXPECT_TRUE(l->CheckAndGo());
    EXPECT_TRUE(l->isPlaying);
}

TEST_F(Walk, LineIsTrimmedToTheCrowdAndHouseEdges) {
    for (EMod mod : {EMod::normal_mod, EMod::pet_mod}) {
        // The mode is set before the level is built and the line is given, because where the line
        // ends depends on it.
        gp->SetMod(mod);
        Level* l = PlayLevel({{EColor::blue, 1, {0, 0}}}, {{EColor::blue, 1, {0, 6}}});
        Walker* w = (*Station(*l, 0).walkers)[0].Get();
        // The line is drawn from y = 0.25, inside the walker, to y = 6, the house's centre, so
        // both ends have to be moved by the trimming.
        LinePath* line = GiveLine(Station(*l, 0), House(*l, 0), {0, 0.25f}, {0, 6});
        SCOPED_TRACE(mod == EMod::pet_mod ? "pet mode" : "normal mode");
        // Starts on the top of the walker's body, ends on the bottom of the house.
        EXPECT_NEAR(line->positions.front().y, 0.5f * w->scale, 1e-3f);
        // A path of n points has n - 1 segments. Asserted, because the sum and the last-segment
        // checks below mean nothing if the two lists are out of step.
        ASSERT_EQ(line->segmentDists.size() + 1, line->positions.size());
        float sum = std::accumulate(line->segmentDists.begin(), line->segmentDists.end(), 0.0f);
        EXPECT_NEAR(line->length, sum, 1e-4f);
        if (mod == EMod::normal_mod) {
            EXPECT_NEAR(line->positions.back().y, 5.5f, 1e-3f);
            EXPECT_NEAR(line->length, 5.5f - 0.5f * w->scale, 1e-3f);
        } else {
            // One segment beyond the edge, into the house's centre.
            size_t n = line->positions.size();
            // The point before the last sits on the house edge at 5.5, and the added segment
            // covers the remaining 6 - 5.5 = 0.5 to the centre.
            EXPECT_NEAR(line->positions[n - 2].y, 5.5f, 1e-3f);
            EXPECT_EQ(line->positions.back(), (hw::Vec3{0, 6, 0}));
            EXPECT_NEAR(line->segmentDists.back(), 0.5f, 1e-3f);
        }
        // The renderer shows the trimmed points.
        EXPECT_EQ(line->renderer->positions, line->positions);
        engine.Destroy(l->gameObject());
        engine.Destroy(line->gameObject());
        // The walkers sit in a pool held by gp, which outlives this pass's level, so they are
        // switched off by hand before the next pass.
        for (auto& h : gp->walkersPool) h->Disable();
    }
}

// Two lines of different length must finish together. Distances 6 and 3 over 3 seconds give speeds
// 2 and 1; finishing in 1.5 seconds instead means both were doubled, to 4 and 2. Distances 18 and
// 9 give 6 and 3, which are fast enough to keep the full 3 seconds.
TEST_F(Walk, AllLinesTakeTheCommonWalkTime) {
    struct Case {
        float houseA, houseB;  // house centres; the walker-to-edge distances are y - 0.5
        float seconds;
    } cases[] = {{6.5f, 3.5f, 1.5f},    // natural speeds 2 and 1: the minimum-speed rule
                 {18.5f, 9.5f, 3.0f}};  // 6 and 3: the configured duration
    for (const Case& c : cases) {
        Level* l =
            PlayLevel({{EColor::blue, 1, {-2, 0}}, {EColor::green, 1, {2, 0}}},
                      {{EColor::blue, 1, {-2, c.houseA}}, {EColor::green, 1, {2, c.houseB}}});
        GiveLine(Station(*l, 0), House(*l, 0), {-2, 0.25f}, {-2, c.houseA});
        GiveLine(Station(*l, 1), House(*l, 1), {2, 0.25f}, {2, c.houseB});
        ASSERT_TRUE(l->CheckAndGo());
        // -1 marks a line whose walker is not home yet, and the frame limit keeps a stuck walk
        // from hanging the test. If neither arrives, the equality check still passes at -1 each,
        // but the time check then compares 0 with c.seconds and catches it.
        int arrivedA = -1, arrivedB = -1, frame = 0;
        while ((arrivedA < 0 || arrivedB < 0) && frame < 400) {
            engine.Step(kStep);
            ++frame;
            if (arrivedA < 0 && House(*l, 0).arrivedwalkerCount == 1) arrivedA = frame;
            if (arrivedB < 0 && House(*l, 1).arrivedwalkerCount == 1) arrivedB = frame;
        }
        EXPECT_EQ(arrivedA, arrivedB) << c.seconds;
        // The first step runs inside CheckAndGo, so the last one is a frame early.
        EXPECT_NEAR(float(arrivedA + 1) * kStep, c.seconds, 1.5f * kStep);
        // Each line asks for a judgement when its own walk ends, so two lines make two requests
        // even on the same frame.
        EXPECT_EQ(gp->judgeRequests, 2);
        l->Done();
        engine.Destroy(l->gameObject());
        // gp is shared by both cases, so the count has to start again from zero.
        gp->judgeRequests = 0;
    }
}

TEST_F(Walk, SecondWalkerBecomesTheHeadWithoutAJump) {
    // Authored width 1 plus one column: scale 0.9, so walkers follow 1.35 apart.
    Level* l = PlayLevel({{EColor::blue, 3, {0, 0}}}, {{EColor::blue, 3, {0, 8}}}, 1);
    // Asserted rather than expected, because the 1.35 and 2.7 below hold only at this scale.
    ASSERT_NEAR(l->scale, 0.9f, 1e-5f);
    LinePath* line = GiveLine(Station(*l, 0), House(*l, 0), {0, 0.25f}, {0, 8});
    ASSERT_TRUE(l->CheckAndGo());
    // The third walker is two gaps behind the head: 2 * 1.35 = 2.7.
    EXPECT_NEAR((*line->walkers)[2]->offset2Head, 2.7f, 1e-5f);
    Walker* second = (*line->walkers)[1].Get();
    hw::Vec2 before;
    float headBefore = 0;
    // Steps by hand so that before and headBefore keep the values from the frame just ahead of the
    // arrival; they are sampled before each step.
    for (int i = 0; i < 1000 && House(*l, 0).arrivedwalkerCount == 0; ++i) {
        before = Pos2(*second);
        headBefore = line->headDist;
        engine.Step(kStep);
    }
    ASSERT_EQ(House(*l, 0).arrivedwalkerCount, 1);
    ASSERT_EQ(line->walkers->size(), 2u);
    EXPECT_EQ((*line->walkers)[0].Get(), second);
    // A walker stands at headDist minus its offset2Head. When the head leaves, both numbers drop
    // by the same 1.35, so the second walker goes from 1.35 to 0 and the third from 2.7 to 1.35
    // without either moving back or forth.
    EXPECT_FLOAT_EQ(second->offset2Head, 0);
    EXPECT_NEAR((*line->walkers)[1]->offset2Head, 1.35f, 1e-5f);
    EXPECT_LT(hw::Vec2::Distance(before, Pos2(*second)), 0.1f);
    // The head distance dropped by the gap (less this frame's step).
    EXPECT_NEAR(line->headDist - headBefore, -1.35f, 0.1f);
    StepUntil([&] { return !line->transporting; });
    EXPECT_EQ(House(*l, 0).arrivedwalkerCount, 3);
    EXPECT_TRUE(House(*l, 0).qualified());
    // Three arrivals but one request: the judgement belongs to the end of the walk, not to each
    // walker.
    EXPECT_EQ(gp->judgeRequests, 1);
}

TEST_F(Walk, LockedHouseKillsEveryArrival) {
    Level* l = PlayLevel({{EColor::pink, 3, {0, 0}}}, {{EColor::pink, 3, {0, 5}, true}});
    LinePath* line = GiveLine(Station(*l, 0), House(*l, 0), {0, 0.25f}, {0, 5});
    ASSERT_TRUE(l->CheckAndGo());
    // Walkers leave the queue as they die, so the queue and the plain walker pointers are both
    // taken now, while it is still full.
    auto queue = line->walkers;
    std::vector<Walker*> crowd;
    for (auto& h : *queue) crowd.push_back(h.Get());
    StepUntil([&] { return !line->transporting; });
    EXPECT_EQ(House(*l, 0).arrivedwalkerCount, 0);
    for (Walker* w : crowd) {
        EXPECT_TRUE(w->pepsi);
        EXPECT_EQ(w->lastDeathSfx, 1);  // the trap-death sound
    }
    EXPECT_TRUE(queue->empty());
    // A walk that brings nobody home still ends and is judged once, though it cannot win the
    // level.
    EXPECT_EQ(gp->judgeRequests, 1);
    EXPECT_FALSE(l->CheckWin());
    engine.Step(kStep);
    EXPECT_FALSE(line->walkSequence.IsRunning());
}

TEST_F(Walk, NextWalkerTakesOverWhenTheHeadDiesAndTheWalkEndsWithTheLastOne) {
    Level* l = PlayLevel({{EColor::green, 3, {0, 0}}}, {{EColor::green, 3, {0, 8}}});
    LinePath* line = GiveLine(Station(*l, 0), House(*l, 0), {0, 0.25f}, {0, 8});
    // The trap lies across the path at y = 4, halfway to the house, so the head dies with the
    // others still behind it.
    Trap({0, 4}, {2, 0.2f});
    ASSERT_TRUE(l->CheckAndGo());
    Walker* head = (*line->walkers)[0].Get();
    Walker* second = (*line->walkers)[1].Get();
    hw::Vec2 before;
    for (int i = 0; i < 1000 && !head->pepsi; ++i) {
        before = Pos2(*second);
        engine.Step(kStep);
    }
    ASSERT_TRUE(head->pepsi);
    // Death hands over the lead just as an arrival does: the next walker gets offset 0 and stays
    // where it was.
    EXPECT_EQ(line->GetHeadWalker(), second);
    EXPECT_FLOAT_EQ(second->offset2Head, 0);
    EXPECT_LT(hw::Vec2::Distance(before, Pos2(*second)), 0.1f);
    engine.Step(kStep);
    // From here the new head follows the head distance itself.
    EXPECT_NEAR(Pos2(*second).y, line->GetPostion(line->headDist).y, 1e-4f);
    // The remaining walkers run into the same trap one after another, and the walk must end when
    // the last is gone, with no arrival to end it.
    StepUntil([&] { return !line->transporting; });
    EXPECT_EQ(line->GetHeadWalker(), nullptr);
    EXPECT_EQ(House(*l, 0).arrivedwalkerCount, 0);
    EXPECT_EQ(gp->judgeRequests, 1);
}

// Done stops the judging, not the walkers: the one on its way still gets home and is counted. The
// line's transporting flag stays set in this case, so the wait has to watch the arrival count;
// waiting for the flag would not finish.
TEST_F(Walk, WalkEndingAfterTheLevelStoppedJudgesNothing) {
    Level* l = PlayLevel({{EColor::blue, 1, {0, 0}}}, {{EColor::blue, 1, {0, 4}}});
    LinePath* line = GiveLine(Station(*l, 0), House(*l, 0), {0, 0.25f}, {0, 4});
    ASSERT_TRUE(l->CheckAndGo());
    l->Done();
    StepUntil([&] { return House(*l, 0).arrivedwalkerCount == 1; }, 400);
    EXPECT_EQ(House(*l, 0).arrivedwalkerCount, 1);
    EXPECT_TRUE(line->transporting);
    EXPECT_EQ(gp->judgeRequests, 0);
}

TEST_F(Walk, HouseCountsAndShowsItsFullPictureOnlyOnce) {
    for (bool withFullPicture : {true, false}) {
        SCOPED_TRACE(withFullPicture ? "with a full-house picture" : "without one");
        auto cat = std::make_shared<SkinSetAsset>();
        SkinSetData set;
        for (int i = 0; i < 4; ++i) {
            hw::Sprite a, b;
            a.texture = FakeTexture(i);
            b.texture = FakeTexture(8 + i);
            set.home1Sprites.push_back(a);
            if (withFullPicture) set.homeSuccessSprites.push_back(b);
        }
        cat->skinSetDatas = {set};
        // The skin set has to be in place before the level is built, since the house already shows
        // one of its pictures right after PlayLevel.
        gp->skinSetAsset = cat;
        Level* l = PlayLevel({}, {{EColor::pink, 3, {0, 0}}});
        TargetStation& h = House(*l, 0);
        // A house for 3 walkers shows the picture at index 2, one less than its target. Its full
        // picture has the same index in the other list, which is FakeTexture(8 + 2), the 10
        // checked below.
        EXPECT_EQ(h.houseSR->sprite.texture, FakeTexture(2));
        EXPECT_EQ(h.houseText->text, "0/3");
        // The effect pool carries over between the two passes, so only its growth is compared, not
        // its size.
        size_t fullEffects = gp->superManPSPool->pool.size();
        const char* texts[] = {"1/3", "2/3", "3/3", "4/3"};
        // The fourth call goes one past the target of 3. The count still rises to "4/3" and the
        // house stays qualified, but the change of picture and its effect must not happen again.
        for (int i = 0; i < 4; ++i) {
            h.WalkerHome();
            EXPECT_EQ(h.houseText->text, texts[i]);
            EXPECT_EQ(h.transfomed, withFullPicture && i >= 2) << i;
            EXPECT_EQ(h.qualified(), i >= 2);
        }
        EXPECT_EQ(h.houseSR->sprite.texture, withFullPicture ? FakeTexture(10) : FakeTexture(2));
        EXPECT_EQ(gp->superManPSPool->pool.size() - fullEffects, withFullPicture ? 1u : 0u);
        EXPECT_NE(h.homePS.Get(), nullptr);
        EXPECT_NE(h.jellyEffect->velocity, 0.0f);  // it wobbles either way
        engine.Destroy(l->gameObject());
    }
}

// Arrivals are fed in directly, without stations or lines. The blue house needs one and the green
// two, so the level is won on the third call and not before.
TEST_F(Walk, WonOnlyWhenEveryHouseIsFull) {
    Level* l = PlayLevel({}, {{EColor::blue, 1, {-2, 0}}, {EColor::green, 2, {2, 0}}});
    EXPECT_FALSE(l->CheckWin());
    House(*l, 0).WalkerHome();
    EXPECT_FALSE(l->CheckWin());  // the green house got no line at all
    House(*l, 1).WalkerHome();
    EXPECT_FALSE(l->CheckWin());
    House(*l, 1).WalkerHome();
    EXPECT_TRUE(l->CheckWin());
}

TEST_F(Walk, UnlockedHouseTakesWalkersIn) {
    Level* l = PlayLevel({{EColor::yellow, 2, {0, 0}}}, {{EColor::yellow, 2, {0, 5}, true}});
    // Unlocked before the walk starts; the same kind of house left locked would kill both walkers
    // and count none.
    House(*l, 0).Unlock();
    EXPECT_FALSE(House(*l, 0).locked());
    LinePath* line = GiveLine(Station(*l, 0), House(*l, 0), {0, 0.25f}, {0, 5});
    ASSERT_TRUE(l->CheckAndGo());
    StepUntil([&] { return !line->transporting; });
    EXPECT_EQ(House(*l, 0).arrivedwalkerCount, 2);
    EXPECT_TRUE(l->CheckWin());
}

TEST_F(Walk, PetsRollAlongAndSitInTheMiddleOfTheirHouse) {
    gp->SetMod(EMod::pet_mod);
    Level* l = PlayLevel({{EColor::blue, 2, {0, 0}}}, {{EColor::blue, 2, {0, 6}}});
    LinePath* line = GiveLine(Station(*l, 0), House(*l, 0), {0, 0.25f}, {0, 6});
    ASSERT_TRUE(l->CheckAndGo());
    std::vector<Walker*> pets;
    for (auto& h : *line->walkers) pets.push_back(h.Get());
    // Waits until the head is a full unit along, so the roll is large enough to tell from no roll
    // at all.
    StepUntil([&] { return line->headDist > 1; });
    EXPECT_LT(pets[0]->centerTrfm->localEulerAngles().z, -1.0f);  // rolling while walking
    StepUntil([&] { return !line->transporting; });
    EXPECT_EQ(House(*l, 0).arrivedwalkerCount, 2);
    for (Walker* p : pets) {
        // pepsi is set on pets that got home as well as on walkers killed by a trap, so by itself
        // it does not tell the two apart; the arrival count does.
        EXPECT_TRUE(p->pepsi);
        EXPECT_TRUE(p->gameObject().activeSelf());  // stays visible in its home pose
        // Pets stop at the house's centre, y = 6, because their line has the extra segment past
        // the edge at 5.5.
        EXPECT_NEAR(Pos2(*p).y, 6.0f, 1e-4f);
        EXPECT_FLOAT_EQ(p->centerTrfm->localEulerAngles().z, 0);  // the roll is undone
    }
}

TEST_F(Walk, AWalkThatEndsOnItsFirstStepIsJudged) {
    // The first step of a walk runs inside CheckAndGo. A crowd of one standing against a trap
    // dies on it: that walk's end must still be judged, once every walk has started, so the
    // judge sees the other lines walking.
    for (bool otherLine : {false, true}) {
        SCOPED_TRACE(otherLine ? "beside another line" : "the only line");
        std::vector<StationSetup> stations = {{EColor::blue, 1, {0, 0}}};
        std::vector<HouseSetup> houses = {{EColor::blue, 1, {0, -6}}};
        if (otherLine) {
            stations.push_back({EColor::green, 1, {3, 0}});
            houses.push_back({EColor::green, 1, {3, 6}});
        }
        Level* l = PlayLevel(stations, houses);
        // Placed where it already touches the waiting walker, on the side away from the other
        // line, which starts at x = 3.
        hw::GameObject& trap = Trap({0.6f, 0.3f}, {0.4f, 0.4f});
        LinePath* doomed = GiveLine(Station(*l, 0), House(*l, 0), {0, 0.3f}, {0, -6});
        LinePath* other =
            otherLine ? GiveLine(Station(*l, 1), House(*l, 1), {3, 0.25f}, {3, 6}) : nullptr;
        bool otherWalkingWhenJudged = false;
        // Must be attached before CheckAndGo, since the walk ends inside that call. It records
        // whether the other line was already walking at that moment.
        doomed->onWalkEnded.Add(
            [&] { otherWalkingWhenJudged = other != nullptr && other->transporting; });
        // Fetched before the start, because a walker that dies drops out of its line's queue.
        Walker* w = (*Station(*l, 0).walkers)[0].Get();

        ASSERT_TRUE(l->CheckAndGo());
        EXPECT_TRUE(w->pepsi);
        EXPECT_EQ(w->lastDeathSfx, 1);
        EXPECT_FALSE(doomed->transporting);
        EXPECT_EQ(gp->judgeRequests, 1) << "judged on the frame the walk started";
        EXPECT_EQ(otherWalkingWhenJudged, otherLine);
        if (otherLine) {
            StepUntil([&] { return !other->transporting; });
            EXPECT_EQ(gp->judgeRequests, 2);
            EXPECT_EQ(House(*l, 1).arrivedwalkerCount, 1);
        }
        l->Done();
        engine.Destroy(l->gameObject());
        // The trap is removed on its own, so that the next pass has only the one it places itself.
        engine.Destroy(trap);
        for (auto& h : gp->walkersPool) h->Disable();
        gp->judgeRequests = 0;
    }
}

TEST_F(Walk, ABridgeTakesTheHeadOfTheQueueWhoeverIsNamed) {
    // Authored width 1 plus one column: scale 0.9, so walkers follow 1.35 apart.
    Level* l = PlayLevel({{EColor::blue, 3, {0, 0}}}, {{EColor::blue, 3, {0, 8}}}, 1);
    LinePath* line = GiveLine(Station(*l, 0), House(*l, 0), {0, 0.25f}, {0, 8});
    ASSERT_TRUE(l->CheckAndGo());
    // Past 3, the third walker at 3 - 2.7 = 0.3 has also set off along the line, so the whole
    // queue is on the path.
    StepUntil([&] { return line->headDist > 3; });
    auto queue = line->walkers;
    Walker* second = (*queue)[1].Get();
    Walker* third = (*queue)[2].Get();
    const float headDist = line->headDist;

    line->AWalkerBridge(*third);  // the head lies down, not the walker named
    ASSERT_EQ(queue->size(), 2u);
    EXPECT_EQ(line->GetHeadWalker(), second);
    EXPECT_NEAR(line->headDist, headDist - 1.35f, 1e-4f) << "the second goes on from its place";
    EXPECT_NEAR(second->offset2Head, 0, 1e-5f);
    EXPECT_NEAR(third->offset2Head, 1.35f, 1e-5f);
    EXPECT_TRUE(line->transporting);
    EXPECT_EQ(gp->judgeRequests, 0);

    // Two calls naming the same walker take two different ones: the first takes second, which is
    // the head by now, and the next takes third.
    line->AWalkerBridge(*second);
    line->AWalkerBridge(*second);
    EXPECT_TRUE(queue->empty());
    EXPECT_FALSE(line->transporting) << "an empty queue ends the walk";
    EXPECT_EQ(gp->judgeRequests, 1);
    line->AWalkerBridge(*second);  // nothing left to take
    EXPECT_EQ(gp->judgeRequests, 1);
}
