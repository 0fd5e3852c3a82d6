// Skill values of 100 character profiles, with the skill multiplier read from the derived
// attribute cache (hit) or computed again from its expression (miss), against the same sum,
// rounding and limits in plain C++ and against muparser evaluating the formula (and, for a miss,
// the multiplier's expression) over the same numbers. And one event-log line, wrapped and kept,
// against FreeType summing the advances of its characters. Every side reads its inputs through
// bench::Hide or DoNotOptimize, so the compiler sees none of them; ReportSpeedRatio alternates
// which side runs first. Run from a Release build.
#include "bench/PairTimer.h"
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/rules/skills/SkillDescription.h"

#include "platform/win32/Backend.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <muParser.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kProfiles = 100;

// The plain side's copy of one profile's skill: the triple's x, y and z, then the modifier, in the
// order the braces in Data fill them.
struct SPlainSkill {
    float value, minimum, maximum, modifier;
};

// Entry i of plain mirrors entry i of profiles, so both sides work through the same numbers.
struct SData {
    std::vector<std::unique_ptr<CAICharacterProfile>> profiles;
    std::vector<SPlainSkill>                          plain;
    std::uint32_t                                     skill = 0;
};

// Builds the data on the first call and shares it between the benchmarks. The game data is mounted
// before the skill is looked up and the profiles are initialised, as both draw on it.
SData& Data()
{
    static SData data = [] {
        SelectBackend("headless");
        MountFuzzGameData("profile-values-bench");
        SData made;
        made.skill = GetSkillDescriptionList().FindIndexByName("C", 0);  // the race presets it to 7
        for (int i = 0; i < kProfiles; ++i) {
            auto profile = std::make_unique<CAICharacterProfile>();
            profile->InitializeStats(false);
            std::int32_t notApplied = 0;
            // Additions of 0 to 39 and modifiers of 0 to 2 vary the profiles: number 41 is given 1
            // and 2.
            profile->AddToSkillValue(made.skill, i % 40, notApplied);
            profile->AddSkillModifier(made.skill, i % 3);
            // Read back after the addition, so the plain copy holds what the profile really kept,
            // even if part of the amount was not applied. The modifier is not in the triple and is
            // copied by hand.
            const SVector3& triple = *profile->GetSkillTriple(made.skill);
            made.plain.push_back({triple.x, triple.y, triple.z, static_cast<float>(i % 3)});
            made.profiles.push_back(std::move(profile));
        }
        return made;
    }();
    return data;
}

// Rounds value and modifier separately, adds them, scales, rounds again and then limits. Value 9,
// modifier 2 and multiplier 1.5 give 11 * 1.5 = 16.5, which lround takes away from zero to 17. The
// limits lose their fraction in the cast. std::clamp needs minimum <= maximum.
std::int32_t PlainSkillValue(const SPlainSkill& skill, float multiplier)
{
    const auto base = static_cast<std::int32_t>(std::lround(skill.value));
    const auto sum = static_cast<float>(base + static_cast<std::int32_t>(std::lround(skill.modifier)));
    const auto value = static_cast<std::int32_t>(std::lround(sum * multiplier));
    return std::clamp(value, static_cast<std::int32_t>(skill.minimum), static_cast<std::int32_t>(skill.maximum));
}

// Times one pass over all profiles against one rival, chosen by againstMuparser. With cacheHit
// false, our side drops each profile's cache before reading the skill, so the multiplier is
// computed anew each time.
void SkillValues(benchmark::State& state, bool cacheHit, bool againstMuparser)
{
    SData& data = Data();
    std::uint32_t skill = data.skill;
    // Keep this equal to the expression in the mounted data: the sums of the two sides are not
    // compared, so a difference would not show.
    float multiplierConstant = 1.5f;  // the derived attribute's expression
    double value = 0, modifier = 0, multiplier = 0, constant = 0, minimum = 0, maximum = 0;
    mu::Parser formula, multiplierFormula;
    // The parser stores the addresses of these doubles and reads them at each Eval, so the loop
    // below only assigns new values and never parses the formula again.
    formula.DefineVar("v", &value);
    formula.DefineVar("m", &modifier);
    formula.DefineVar("k", &multiplier);
    formula.DefineVar("lo", &minimum);
    formula.DefineVar("hi", &maximum);
    formula.SetExpr("min(max(rint((rint(v) + rint(m)) * k), lo), hi)");
    multiplierFormula.DefineVar("c", &constant);
    multiplierFormula.SetExpr("c");
    const auto ours = [&] {
        bench::Hide(skill);
        std::int64_t sum = 0;
        for (auto& profile : data.profiles) {
            if (!cacheHit) profile->InvalidateDerivedCache();
            sum += profile->GetSkillValue(skill);
        }
        bench::Hide(sum);
    };
    if (againstMuparser) {
        ReportSpeedRatio(
        state, "muparser_over_ours",
        ours,
        [&] {
            bench::Hide(multiplierConstant);
            constant = multiplierConstant;
            double sum = 0;
            // Stands in for the cached multiplier: evaluated once a pass, where a miss evaluates
            // it again for every profile.
            const double cached = multiplierFormula.Eval();
            for (const SPlainSkill& plain : data.plain) {
                value = plain.value;
                modifier = plain.modifier;
                // Truncated here because the formula works in doubles, while PlainSkillValue drops
                // the fraction by casting to an integer.
                minimum = std::trunc(plain.minimum);
                maximum = std::trunc(plain.maximum);
                multiplier = cacheHit ? cached : multiplierFormula.Eval();
                sum += formula.Eval();
            }
            bench::Hide(sum);
        });
        return;
    }
    // The plain side takes the multiplier as a ready number in both modes, so a miss is measured
    // against the same work as a hit.
    ReportSpeedRatio(
        state, "plain_over_ours",
        ours,
        [&] {
            bench::Hide(multiplierConstant);
            std::int64_t sum = 0;
            for (SPlainSkill& plain : data.plain) {
                bench::Hide(plain);
                sum += PlainSkillValue(plain, multiplierConstant);
            }
            bench::Hide(sum);
        });
}

void BM_SkillValuesCacheHitMuparser(benchmark::State& state) { SkillValues(state, true, true); }
void BM_SkillValuesCacheMissMuparser(benchmark::State& state) { SkillValues(state, false, true); }
void BM_SkillValuesCacheHitPlain(benchmark::State& state) { SkillValues(state, true, false); }
void BM_SkillValuesCacheMissPlain(benchmark::State& state) { SkillValues(state, false, false); }

void BM_AddEvent(benchmark::State& state)
{
    // Called only for its side effects: the backend is selected and the game data mounted before
    // the log is made.
    Data();
    CGameCharacterEventLog log;
    log.ResetToDefaults();
    std::string line = "Gained 3000 experience points for opening the gate of the old keep, and the guards are pleased";
    FT_Library library = nullptr;
    FT_Face    face = nullptr;
    if (FT_Init_FreeType(&library) != 0 ||
        FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face) != 0) {
        state.SkipWithError("no FreeType face");
        return;
    }
    // The size is in 64ths of a point: 10 points at 96 dpi are 10 * 96 / 72, about 13.3 pixels.
    FT_Set_Char_Size(face, 0, 10 * 64, 96, 96);
    ReportSpeedRatio(
        state, "freetype_advances_over_ours",
        [&] {
            benchmark::DoNotOptimize(line.data());
            log.AddEventLocal(kEventTypeEvent, line.c_str(), -1, false);
            benchmark::ClobberMemory();
        },
        [&] {
            benchmark::DoNotOptimize(line.data());
            FT_Pos width = 0;
            // The cast keeps a character above 127 from becoming a negative code. A character that
            // fails to load adds nothing, and the sum stays in 64ths of a pixel, since only the
            // work of adding matters.
            for (const char c : line)
                if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_DEFAULT) == 0)
                    width += face->glyph->advance.x;
            bench::Hide(width);
        });
    // The face goes first: FT_Done_FreeType also frees the library's remaining faces, so the
    // pointer would be dangling afterwards.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

}  // namespace

BENCHMARK(BM_SkillValuesCacheHitMuparser);
BENCHMARK(BM_SkillValuesCacheMissMuparser);
BENCHMARK(BM_SkillValuesCacheHitPlain);
BENCHMARK(BM_SkillValuesCacheMissPlain);
BENCHMARK(BM_AddEvent);
