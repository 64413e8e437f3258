/*
 * Computes what the growth windows preview and choose: experience from foods, the resulting level
 * and bar, candidate lists, automatic picks, the rank after a rank-up and its coin cost. Inputs
 * come from the general manager, and the line-up check from the team data, on each call, with no
 * state kept here. Candidate lists and the level-up choice walk the owned generals from the end,
 * whereas the rank-up choice walks forward and keeps the best seen.
 */
#include "model/growth/GeneralGrowthRules.h"

#include <algorithm>
#include <vector>

#include "cocoa/CCArray.h"
#include "model/base/NSGameHelper.h"
#include "model/player/GerData.h"
#include "model/player/GerTemplete.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_GerQualityCostTemplete.h"
#include "model/player/QD_TeamData.h"

namespace generalgrowth {

namespace {

GerData* gerAt(engine::CCArray* array, unsigned int index)
{
    return static_cast<GerData*>(array->objectAtIndex(index));
}

// Generals are matched by id as well as by pointer, so another object for the same general counts
// as present. A null array contains nothing.
bool contains(engine::CCArray* array, const GerData* ger)
{
    for (unsigned int i = 0; array && i < array->count(); ++i)
        if (gerAt(array, i) == ger || gerAt(array, i)->getGerID() == ger->getGerID()) return true;
    return false;
}

bool isExperienceCardGer(const GerData* ger)
{
    return NSGameHelper::checkIsExperienceCard(static_cast<int>(ger->getGerTypeID()));
}

/// The owned generals from the last to the first that `keep` accepts.
template <typename Keep>
void ownedReversed(engine::CCArray* out, Keep keep)
{
    out->removeAllObjects();
    engine::CCArray* owned = QD_GerManager::getInstance()->getGerDataArray();
    // The test compares before decrementing, so the unsigned index runs from count - 1 down to 0
    // and a count of 0 skips the loop.
    for (unsigned int i = owned ? owned->count() : 0; i-- > 0;) {
        GerData* ger = gerAt(owned, i);
        if (keep(ger)) out->addObject(ger);
    }
}

// Ranks 0 to 9 are band 1, 10 to 19 band 2, and 20 band 3.
int bandOf(int rank) { return rank / 10 + 1; }

}  // namespace

unsigned long long foodExperience(engine::CCArray* foods)
{
    QD_GerManager* gers = QD_GerManager::getInstance();
    unsigned long long total = 0;
    const unsigned int count = foods ? std::min(foods->count(), kMaxFood) : 0;
    for (unsigned int i = 0; i < count; ++i) total += gers->calEatExpByUID(gerAt(foods, i)->getGerID());
    return total;
}

int previewLevel(unsigned long long exp, int roleLevel)
{
    return std::min(QD_GerManager::getInstance()->calLevelByExp(exp), roleLevel);
}

float levelProgress(unsigned long long exp, int level)
{
    QD_GerManager* gers = QD_GerManager::getInstance();
    // A level runs from the experience of level - 1 to that of level. With bounds 100 and 300, an
    // experience of 150 gives 25 percent. Signed values let an experience below the start go
    // negative and clamp to 0 instead of wrapping.
    const auto start = static_cast<long long>(gers->getExpByLevel(level - 1));
    const auto end = static_cast<long long>(gers->getExpByLevel(level));
    const long long span = end - start;
    if (span <= 0) return 0;
    const float percent = static_cast<float>(static_cast<long long>(exp) - start) * 100.0f / static_cast<float>(span);
    return std::clamp(percent, 0.0f, 100.0f);
}

void foodCandidates(unsigned long long traineeUid, engine::CCArray* out)
{
    QD_TeamData* team = QD_TeamData::getInstance();
    ownedReversed(out, [&](GerData* ger) {
        return !ger->getIsHomelandGer() && !team->checkInTeam(ger) && ger->getGerID() != traineeUid;
    });
}

void saleCandidates(engine::CCArray* out)
{
    QD_TeamData* team = QD_TeamData::getInstance();
    // Unlike foodCandidates, this leaves Home Land generals in the list.
    ownedReversed(out, [&](GerData* ger) { return !team->checkInTeam(ger); });
}

int autoFill(unsigned long long traineeUid, engine::CCArray* foods, int roleLevel)
{
    QD_GerManager* gers = QD_GerManager::getInstance();
    GerData* trainee = gers->getGerDataByUID(traineeUid);
    engine::CCArray* owned = gers->getGerDataArray();
    if (!trainee || !foods || !owned) return 0;

    const auto full = static_cast<long long>(gers->getExpByLevel(roleLevel));
    // The goal is the experience at which the role's level begins, matching the bounds used in
    // levelProgress; a table value below 2 is used as it stands.
    const long long target = full < 2 ? full : static_cast<long long>(gers->getExpByLevel(roleLevel - 1));
    long long remaining = target - static_cast<long long>(trainee->getGerExp());

    bool cardsOwned = false;
    // One owned experience card restricts the choice to such cards, even if that card is itself
    // rejected by the filters below.
    for (unsigned int i = 0; i < owned->count() && !cardsOwned; ++i) cardsOwned = isExperienceCardGer(gerAt(owned, i));

    QD_TeamData* team = QD_TeamData::getInstance();
    int added = 0;
    for (unsigned int i = owned->count(); i-- > 0 && foods->count() < kMaxFood;) {
        GerData* ger = gerAt(owned, i);
        if (ger->getIsHomelandGer() || team->checkInTeam(ger) || ger->getGerID() == traineeUid) continue;
        if (contains(foods, ger) || ger->getTemplateStar() > 2) continue;
        if (cardsOwned && !isExperienceCardGer(ger)) continue;
        // Foods are added while experience is still missing, so the last one may overshoot: with
        // 100 missing and foods worth 60 each, the rest goes 100, 40, -20 and two are added. At
        // exactly 0 the loop runs on without adding.
        if (remaining < 0) break;
        if (remaining == 0) continue;
        foods->addObject(ger);
        ++added;
        remaining -= static_cast<long long>(gers->calEatExpByUID(ger->getGerID()));
    }
    return added;
}

GerData* autoRankUpFood(unsigned long long traineeUid)
{
    QD_GerManager* gers = QD_GerManager::getInstance();
    GerData* trainee = gers->getGerDataByUID(traineeUid);
    engine::CCArray* owned = gers->getGerDataArray();
    if (!trainee || !owned) return nullptr;
    const uint8_t star = trainee->getTemplateStar();
    const uint16_t kind = trainee->getGerTypeID();
    QD_TeamData* team = QD_TeamData::getInstance();

    // One pass keeping the best so far: own kind first, then rank, level and
    // kind ascending; the first of equals stays.
    auto better = [kind](const GerData* a, const GerData* b) {
        // Own kind outweighs everything else: an own-kind general of rank 5 beats another kind at
        // rank 0.
        const bool aOwn = a->getGerTypeID() == kind;
        const bool bOwn = b->getGerTypeID() == kind;
        if (aOwn != bOwn) return aOwn;
        if (a->getGerQuallity() != b->getGerQuallity()) return a->getGerQuallity() < b->getGerQuallity();
        if (a->getGerLevel() != b->getGerLevel()) return a->getGerLevel() < b->getGerLevel();
        // Two own-kind generals equal in rank and level compare as not better, so the one found
        // first is kept.
        return !aOwn && a->getGerTypeID() < b->getGerTypeID();
    };
    GerData* best = nullptr;
    for (unsigned int i = 0; i < owned->count(); ++i) {
        GerData* ger = gerAt(owned, i);
        // A trainee with template star 0 matches nobody, so the result is null.
        if (ger == trainee || ger->getGerID() == traineeUid || ger->getTemplateStar() != star || star == 0) continue;
        if (team->checkInTeam(ger) || isExperienceCardGer(ger) || ger->getIsHomelandGer()) continue;
        if (!best || better(ger, best)) best = ger;
    }
    return best;
}

int rankAfter(int rank, int foodRank)
{
    if (foodRank < 0 && rank >= kMaxRank) return kMaxRank;
    // Eating a food adds its rank plus one: rank 3 with a food of rank 2 gives 6. Rank 8 with a
    // food of rank 4 would reach 13, which is in the next band, so it stops at 9. Rank 9 without
    // food likewise stays at 9.
    const int next = rank + (foodRank < 0 ? 0 : foodRank) + 1;
    const int band = bandOf(rank);
    return std::min(bandOf(next) > band ? band * 10 - 1 : next, kMaxRank);
}

// The cost is the table coin of the new rank minus the coin of the trainee's present rank and of
// the food. With 500 for the new rank, 200 for the present one and 100 for the food, it is 200.
long long rankUpCost(int star, int rank, int foodStar, int foodRank, int newRank)
{
    const bool withFood = foodRank >= 0;
    // Rank 20 is priced from the row of rank 19.
    const int capped = std::min(newRank, 19);
    engine::CCArray* rows = QD_GerManager::getInstance()->getQualityCostArray();
    // Without a food its part counts as found from the start and stays 0, so the early return need
    // not wait for a food row.
    bool haveA = false, haveB = !withFood, haveC = false;
    long long a = 0, b = 0, c = 0;
    for (unsigned int i = 0; rows && i < rows->count(); ++i) {
        auto* row = static_cast<QD_GerQualityCostTemplete*>(rows->objectAtIndex(i));
        const int rowStar = row->getStar();
        const int rowRank = row->getQuality();
        // The three checks are independent because one row can serve several of them, as when
        // trainee and food share star and rank. The first matching row wins.
        if (!haveA && rowStar == star && rowRank == rank) {
            a = row->getCoin();
            haveA = true;
        }
        if (!haveB && rowStar == foodStar && rowRank == foodRank) {
            b = row->getCoin();
            haveB = true;
        }
        if (!haveC && rowStar == star && rowRank == capped) {
            c = row->getCoin();
            haveC = true;
        }
        if (haveA && haveB && haveC) return std::max(0LL, c - (a + b));
    }
    // Reached when some row was not found: the new rank's coin is then charged in full with
    // nothing deducted, or 0 if that row is the one absent.
    return haveC ? std::max(0LL, c) : 0;
}

}  // namespace generalgrowth
