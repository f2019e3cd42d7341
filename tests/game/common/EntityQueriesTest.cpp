// Finding entities: active or any, first, last or all, by tag, name or
// prefix, and by contact.
#include "game/common/EntityQueries.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/EntityManager.h"

#include "EntityPoolFixture.h"

using namespace ENGINE;
using GAME::Contact;
using ::testing::ElementsAre;

namespace {

class EntityQueries : public EntityPoolFixture {};

}  // namespace

// The four entities differ in one respect each: parked shares tag and name but is inactive, left
// and right are told apart only by slot order, and big has a longer tag.
TEST_F(EntityQueries, EachLookupFindsWhatItsNameSays)
{
    // Slots in id order: an inactive "Cloud", two active ones, a "CloudBig".
    Entity* parked = Make({});
    Entity* left = Make({});
    Entity* right = Make({});
    Entity* big = Make({});
    for (Entity* e : {parked, left, right}) e->SetTag("Cloud");
    big->SetTag("CloudBig");
    parked->SetName("Sky");
    left->SetName("Sky");
    right->SetName("Sky");
    // Done after the other entities are made, because an inactive slot counts as free and a later
    // Make could take it.
    parked->SetActive(false);

    // The plain lookup skips parked and gives left, the first active match. The "Any" versions
    // also accept inactive entities, so the first is parked and the last is right.
    EXPECT_EQ(GAME::FindEntityByTag("Cloud"), left);
    EXPECT_EQ(GAME::FindAnyEntityByTag("Cloud"), parked);
    EXPECT_EQ(GAME::FindLastAnyEntityByTag("Cloud"), right);
    EXPECT_EQ(GAME::FindEntityByName("Sky"), left);
    EXPECT_THAT(GAME::FindEntitiesByTag("Cloud"), ElementsAre(left, right));
    // The prefix search also returns tags equal to the prefix, so left and right come along with
    // big.
    EXPECT_THAT(GAME::FindEntitiesByTagPrefix("Cloud"), ElementsAre(left, right, big));
    EXPECT_THAT(GAME::FindEntitiesByName("Sky"), ElementsAre(left, right));
    // A tag has to match whole and in the same case: neither "Clou" nor "cloud" finds "Cloud".
    EXPECT_EQ(GAME::FindEntityByTag("Clou"), nullptr);
    EXPECT_EQ(GAME::FindAnyEntityByTag("cloud"), nullptr);

    std::vector<Entity*> visited;
    GAME::ForEachActiveEntity([&](Entity& e) { visited.push_back(&e); });
    EXPECT_THAT(visited, ElementsAre(left, right, big));

    // Deletes by the exact tag, so "CloudBig" stays active.
    GAME::DeleteEntitiesByTag("Cloud");
    EXPECT_FALSE(left->IsActive());
    EXPECT_FALSE(right->IsActive());
    EXPECT_TRUE(big->IsActive());
    EXPECT_EQ(GAME::FindAnyEntityByTag("Cloud"), parked) << "an inactive entity is not deleted again";
}

TEST_F(EntityQueries, FindEntityByTagTakesTheFirstActiveEntityInIdOrder)
{
    Entity* hidden = Make({});
    Entity* first = Make({});
    Entity* second = Make({});
    hidden->SetTag("GT_HoihoAOE");
    first->SetTag("GT_HoihoAOE");
    second->SetTag("GT_HoihoAOE");
    hidden->SetActive(false);
    EXPECT_EQ(GAME::FindEntityByTag("GT_HoihoAOE"), first);
    EXPECT_EQ(GAME::FindEntityByTag("GT_Hoiho"), nullptr);
    EXPECT_EQ(GAME::FindEntityByTag("gt_hoihoaoe"), nullptr);
}

// Tag and name are separate searches: "Tipare" finds the hat by name and nothing by tag, while
// "GT_Hat" does the reverse.
TEST_F(EntityQueries, FindContactSearchesTheTouchListByTagOrByName)
{
    Entity* player = Make({ComponentType::COLLIDER});
    Entity* ground = Make({ComponentType::COLLIDER});
    Entity* hat = Make({ComponentType::COLLIDER});
    Entity* fake = Make({ComponentType::COLLIDER});
    player->SetName("Kiwi");
    player->SetTag("GT_Player");
    ground->SetName("Ground");
    ground->SetTag("Ground");
    hat->SetName("Tipare");
    // The hat and the fake share a name and differ in tag. By name the earlier entry in the touch
    // list wins, which is the hat; the fake is reached by its tag.
    hat->SetTag("GT_Hat");
    fake->SetName("Tipare");
    fake->SetTag("GT_Fake_Hat");
    // The entity's own entry is passed over (physics never makes one, scripts may).
    player->GetCollider()->GetTouchList() = {player, ground, hat, fake};

    const struct {
        const char* text;
        bool byName;
        Entity* expected;
    } cases[] = {
        {"Ground", false, ground},  {"GT_Hat", false, hat},    {"GT_Fake_Hat", false, fake},
        {"Tipare", true, hat},      {"Kiwi", true, nullptr},   {"GT_Player", false, nullptr},
        {"Tipare", false, nullptr}, {"GT_Hat", true, nullptr},
    };
    for (const auto& c : cases) {
        const Contact contact = GAME::FindContact(player, c.text, c.byName);
        EXPECT_EQ(contact.entity, c.expected) << c.text << (c.byName ? " by name" : " by tag");
        EXPECT_EQ(contact.found, c.expected != nullptr) << c.text;
    }

    // An entity without a collider has no touch list, and a null entity has nothing to search.
    // Both give an empty Contact instead of a crash.
    Entity* ghost = Make({ComponentType::TRANSFORM});
    ghost->SetName("Ground");
    const Contact none = GAME::FindContact(ghost, "Ground", true);
    EXPECT_EQ(none.entity, nullptr);
    EXPECT_FALSE(none.found);
    EXPECT_FALSE(GAME::FindContact(nullptr, "Ground", true).found);
    // The search must leave the list as it was, including the player's own entry.
    EXPECT_THAT(player->GetCollider()->GetTouchList(), ElementsAre(player, ground, hat, fake));
}
