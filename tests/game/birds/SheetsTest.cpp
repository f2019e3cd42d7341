// Which sprite sheet a bird shows for each animation, on the headless match:
// every sheet is a generated picture of the grid the bird gives it, with the
// names and frame times the birds are known by.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/Entity.h"
#include "game/birds/BirdFactory.h"
#include "game/birds/CharacterData.h"
#include "game/match/GameSettings.h"
#include "support/game/MatchHarness.h"

using namespace ENGINE;
using GAME::StateIndex;
using testsupport::MatchHarness;

namespace {

// The machine's state for each animation id 0-8.
constexpr std::array<StateIndex, 9> kStateOfId = {StateIndex::Idle,   StateIndex::Jump,          StateIndex::Run,
                                                  StateIndex::Attack, StateIndex::SpecialAttack, StateIndex::Knockback,
                                                  StateIndex::Stun,   StateIndex::Win,           StateIndex::Frozen};
// Indexed by animation id 0 to 4, the animations that have a separate hat sheet. Ids from 5 up
// have no entry and must not be used as an index here.
constexpr std::array<const char*, 5> kHatAnimations = {"Idle", "Jump", "Run", "Attack", "SpecialAttack"};
// A frame time that no row expects to be set, so finding it after a step shows that the step did
// not write the time.
constexpr float kUntouched = 0.777f;

struct PngSize {
    int width = 0;
    int height = 0;
};

// The size in a PNG file's header; zero when the file cannot be read.
PngSize ReadPngSize(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // A PNG opens with an 8-byte signature, then the IHDR chunk's length and type in 4 bytes each.
    // Width is therefore at byte 16 and height at byte 20, and 24 bytes are enough.
    unsigned char header[24] = {};
    if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return {};
    // PNG numbers are big-endian: bytes 0, 0, 4, 0 give 1024. Each high byte is widened before its
    // shift, because a byte of 128 or more shifted by 24 would overflow a signed int.
    const auto big = [&](int at) {
        return int(std::uint32_t(header[at]) << 24 | std::uint32_t(header[at + 1]) << 16 |
                   std::uint32_t(header[at + 2]) << 8 | header[at + 3]);
    };
    return {big(16), big(20)};
}

// GoogleTest builds the fixture anew for each test, so every test here starts with its own match.
class Sheets : public ::testing::Test {
protected:
    // The bird in the state of an animation id for one animation step.
    static void Show(GAME::CharacterClass& bird, int animationId, bool hat)
    {
        bird.m_hasHat = hat;
        // Putting the machine in the state by hand skips the transition, so a single step is
        // enough to show that state's sheet. A request made through a flag needs two steps, as the
        // knockback test shows.
        bird.m_animation.m_current = &bird.m_animation.State(kStateOfId[size_t(animationId)]);
        bird.UpdateAnimation();
    }
    static const ECSGraphics& Graphics(const GAME::CharacterClass& bird) { return *bird.GetEntity()->GetGraphics(); }
    static ECSAnimator& Animator(const GAME::CharacterClass& bird) { return *bird.GetEntity()->GetAnimator(); }

    MatchHarness match;
};

}  // namespace

TEST_F(Sheets, EverySheetIsAGeneratedPictureOfTheGridTheBirdGivesIt)
{
    for (const GAME::CharacterData& data : GAME::Characters()) {
        for (int id = 0; id <= 8; ++id) {
            if (data.type == GAME::CT_HOIHO && id == GAME::ANIM_FROZEN) continue;  // none: below
            std::array<std::string, 2> sheets;                                     // without and with the hat
            for (const bool hat : {false, true}) {
                SCOPED_TRACE(std::string(data.name) + " id " + std::to_string(id) + (hat ? " with the hat" : ""));
                // A new bird for each case, because some states keep the sheet already shown; a
                // reused bird could pass on what an earlier id left behind.
                const auto bird = GAME::CreateCharacter(data.type);
                Show(*bird, id, hat);
                const std::string sheet = sheets[hat] = Graphics(*bird).GetTexName();
                const ECSAnimator& animator = Animator(*bird);
                const PngSize size =
                    ReadPngSize("Assets/Arts/Characters/" + std::string(data.name) + "/" + sheet + ".png");
                // This has to stop the test: with a size of 0 the remainder and square-frame
                // checks below would all hold.
                ASSERT_GT(size.width, 0) << sheet << " is a generated picture";
                EXPECT_EQ(size.width % animator.GetWidth(), 0) << sheet;
                EXPECT_EQ(size.height % animator.GetHeight(), 0) << sheet;
                // Width counts columns and height counts rows. A 4 by 2 grid on a 1024 by 512
                // picture gives 256 on both sides, while a grid with its sides swapped gives 512
                // against 128 and fails.
                EXPECT_EQ(size.width / animator.GetWidth(), size.height / animator.GetHeight())
                    << sheet << ": square frames";
                // The total counts every cell of the grid, including those reported as missing
                // frames.
                EXPECT_EQ(animator.GetTotalFrames(), animator.GetWidth() * animator.GetHeight());
                EXPECT_EQ(animator.GetFrameCounter(), 0);
            }
            const std::string stem = std::string(data.name) + "_";
            // Knockback, stun, win and frozen show one sheet whatever the hat says. This branch
            // also keeps ids past 4 away from kHatAnimations.
            if (id >= 5) {
                EXPECT_EQ(sheets[1], sheets[0]) << "no hat variant";
            } else if (!(data.type == GAME::CT_KIWI && id == GAME::ANIM_SPECIALATTACK)) {
                // For the Dodo's id 2 the pair is Dodo_Run and Dodo_Run_Hat. The Kiwi's special is
                // left out because neither of its names has this form; both are listed in the test
                // of exceptions.
                EXPECT_EQ(sheets, (std::array<std::string, 2>{stem + kHatAnimations[size_t(id)],
                                                              stem + kHatAnimations[size_t(id)] + "_Hat"}));
            }
        }
    }
}

TEST_F(Sheets, FrameTimesFollowTheAnimationAndAreLeftAloneWhereTheyAreNotSet)
{
    struct Row {
        int id;
        float seconds;  // kUntouched: left as it was
        float withHat;
    };
    const Row common[] = {
        {GAME::ANIM_IDLE, 0.1f, 0.1f},
        {GAME::ANIM_JUMP, 0.04f, 0.04f},
        {GAME::ANIM_RUN, kUntouched, kUntouched},
        {GAME::ANIM_ATTACK, 0.08f, 0.08f},
        {GAME::ANIM_SPECIALATTACK, 0.08f, 0.08f},
        {GAME::ANIM_KNOCKBACK, kUntouched, kUntouched},
        {GAME::ANIM_STUN, 0.1f, 0.1f},
        {GAME::ANIM_WIN, kUntouched, kUntouched},
        {GAME::ANIM_FROZEN, kUntouched, kUntouched},
    };
    for (const GAME::CharacterData& data : GAME::Characters()) {
        // The row is copied, so a change made for one bird does not carry over to the next.
        for (Row row : common) {
            // These two specials are the one place in the table where the hat changes the frame
            // time.
            if (row.id == GAME::ANIM_SPECIALATTACK && (data.type == GAME::CT_DODO || data.type == GAME::CT_KIWI))
                row = {row.id, 0.05f, 0.04f};
            // The other birds leave the time alone when they win.
            if (row.id == GAME::ANIM_WIN && data.type == GAME::CT_TAKAHE) row = {row.id, 0.08f, 0.08f};
            for (const bool hat : {false, true}) {
                SCOPED_TRACE(std::string(data.name) + " id " + std::to_string(row.id) + (hat ? " with the hat" : ""));
                const auto bird = GAME::CreateCharacter(data.type);
                // Marked before the step, so that whatever is read afterwards was either written
                // by the step or left from here.
                Animator(*bird).SetTime(kUntouched);
                Show(*bird, row.id, hat);
                EXPECT_FLOAT_EQ(Animator(*bird).GetTime(), hat ? row.withHat : row.seconds);
            }
        }
    }
}

TEST_F(Sheets, TheSheetsThatBreakThePattern)
{
    struct Case {
        int type;
        int id;
        bool hat;
        const char* sheet;
        // The missing count is the part of the grid that holds no frame: 3 by 3 with 2 missing
        // leaves 7.
        int columns, rows, missing;
        bool loop;
    };
    // From knockback on, one row per bird settles the sheet name for both hat values, since the
    // grid test requires the two names to be equal. That is how the Kiwi can be listed without a
    // hat and still expect Kiwi_Win_Hat.
    const Case cases[] = {
        {GAME::CT_DODO, GAME::ANIM_KNOCKBACK, false, "Dodo_KnockBack", 3, 2, 0, false},
        {GAME::CT_TAKAHE, GAME::ANIM_STUN, false, "Takahe_Stun_v2", 3, 3, 2, true},
        {GAME::CT_KIWI, GAME::ANIM_SPECIALATTACK, false, "Kiwi_SpecialAttack_Col", 7, 2, 0, false},
        {GAME::CT_KIWI, GAME::ANIM_SPECIALATTACK, true, "Kiwi_Special_Hat", 7, 2, 0, false},
        {GAME::CT_TAKAHE, GAME::ANIM_SPECIALATTACK, false, "Takahe_SpecialAttack", 9, 9, 9, false},
        {GAME::CT_DODO, GAME::ANIM_WIN, true, "Dodo_Winning_Hat", 4, 4, 4, false},
        {GAME::CT_KIWI, GAME::ANIM_WIN, false, "Kiwi_Win_Hat", 5, 2, 0, true},
        {GAME::CT_KAKAPO, GAME::ANIM_STUN, false, "Kakapo_Stun", 4, 2, 0, false},
        {GAME::CT_CASSOWARY, GAME::ANIM_WIN, true, "Cassowary_Win", 4, 4, 3, true},
        {GAME::CT_TEAL, GAME::ANIM_WIN, false, "Teal_Win", 5, 5, 4, true},
        {GAME::CT_HOIHO, GAME::ANIM_SPECIALATTACK, true, "Hoiho_SpecialAttack_Hat", 6, 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        const auto bird = GAME::CreateCharacter(c.type);
        Show(*bird, c.id, c.hat);
        const ECSAnimator& animator = Animator(*bird);
        EXPECT_EQ(Graphics(*bird).GetTexName(), c.sheet);
        EXPECT_EQ(animator.GetWidth(), c.columns);
        EXPECT_EQ(animator.GetHeight(), c.rows);
        EXPECT_EQ(animator.GetMissingFrames(), c.missing);
        EXPECT_EQ(animator.GetLoop(), c.loop);
    }
    const auto takahe = GAME::CreateCharacter(GAME::CT_TAKAHE);
    Show(*takahe, GAME::ANIM_SPECIALATTACK, false);
    // 9 by 9 makes 81 cells, less the 9 missing.
    EXPECT_EQ(Animator(*takahe).GetTotalFrames() - Animator(*takahe).GetMissingFrames(), 72);
}

TEST_F(Sheets, AKnockbackRequestShowsTheKnockbackSheetOneStepAfterTheMachineMoves)
{
    const auto dodo = GAME::CreateCharacter(GAME::CT_DODO);
    dodo->UpdateAnimation();
    EXPECT_EQ(Graphics(*dodo).GetTexName(), "Dodo_Idle");
    dodo->m_animation.m_knockback = true;
    // This step still shows the sheet of the state the machine was in before the request moved it;
    // the next one picks up the new state.
    dodo->UpdateAnimation();
    EXPECT_EQ(Graphics(*dodo).GetTexName(), "Dodo_Idle") << "the id follows one step late";
    dodo->UpdateAnimation();
    EXPECT_EQ(Graphics(*dodo).GetTexName(), "Dodo_KnockBack");
}

TEST_F(Sheets, AFrozenHoihoAndAnIntroFrozenBirdKeepTheirSheet)
{
    const auto hoiho = GAME::CreateCharacter(GAME::CT_HOIHO);
    Show(*hoiho, GAME::ANIM_RUN, false);
    // Set after the run step, so that the frozen step alone could change it.
    Animator(*hoiho).SetTime(kUntouched);
    Show(*hoiho, GAME::ANIM_FROZEN, false);
    EXPECT_EQ(Graphics(*hoiho).GetTexName(), "Hoiho_Run");
    EXPECT_FLOAT_EQ(Animator(*hoiho).GetTime(), kUntouched);

    const auto kiwi = GAME::CreateCharacter(GAME::CT_KIWI);
    Show(*kiwi, GAME::ANIM_RUN, false);
    kiwi->m_animationFrozen = true;
    // Show still places the machine in the jump state, but with the flag set the step changes
    // neither the sheet nor the animation id.
    Show(*kiwi, GAME::ANIM_JUMP, false);
    EXPECT_EQ(Graphics(*kiwi).GetTexName(), "Kiwi_Run");
    EXPECT_EQ(kiwi->m_animation.m_animationId, GAME::ANIM_RUN) << "the machine does not step either";
}

TEST_F(Sheets, ATakaheChargingWithTheHatKeepsItsSheet)
{
    const auto takahe = GAME::CreateCharacter(GAME::CT_TAKAHE);
    takahe->Special();  // the charge runs
    // The run sheet is shown first so that there is a recognisable one to keep.
    Show(*takahe, GAME::ANIM_RUN, true);
    Animator(*takahe).SetTime(kUntouched);
    Show(*takahe, GAME::ANIM_SPECIALATTACK, true);
    EXPECT_EQ(Graphics(*takahe).GetTexName(), "Takahe_Run_Hat");
    EXPECT_FLOAT_EQ(Animator(*takahe).GetTime(), kUntouched);

    // The same bird in the same charge, so the hat is the sole difference from the case above.
    Show(*takahe, GAME::ANIM_SPECIALATTACK, false);
    EXPECT_EQ(Graphics(*takahe).GetTexName(), "Takahe_SpecialAttack") << "without the hat it shows its charge";

    // A second bird that has not called Special: the hat sheet is held back by the running charge,
    // not by the hat alone.
    const auto other = GAME::CreateCharacter(GAME::CT_TAKAHE);
    Show(*other, GAME::ANIM_SPECIALATTACK, true);
    EXPECT_EQ(Graphics(*other).GetTexName(), "Takahe_SpecialAttack_Hat") << "with the hat, before its charge";
}
