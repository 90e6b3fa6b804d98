// The player's state in memory: ownership sets and their events, counted items, purchases, options.
#include <climits>
#include <functional>
#include <vector>

#include "DataTestSupport.h"

namespace {

using datatest::DataTest;
using UserManagerTest = DataTest;

// One ownership set seen through its operations.
struct OwnedSet {
    // Used as the trace label, so a failure in the shared loop tells which set it came from.
    const char* name;
    std::function<void(UserManager&, int)> add;
    std::function<bool(const UserManager&, int)> isHave;
    std::function<size_t(const UserManager&)> size;
    // Points at a static event of UserManager. A handler added through it is not tied to one user
    // object and has to be removed by its token.
    engine::Event<void(int)>* event;
    // The fragment expected in the "sl" text when id 5 is the only element. The closing bracket is
    // part of it, so a list holding a second entry would not match.
    const char* storedList;
};

// The table pairs each add method with its query, its event and its stored key, whose names do not
// always agree: AddPiece raises OnUserAssemblyPartChanged and is stored under
// "assemblyPieceCollections". A new ownership set gets the whole test below by adding a row here.
std::vector<OwnedSet> OwnedSets() {
    return {
        {"characters", &UserManager::AddCharacter, &UserManager::IsHaveCharacter,
         [](const UserManager& u) { return u.GetCharacters().size(); }, &UserManager::OnUserCharacterAdded,
         "\"characters\":[{\"id\":5}]"},
        {"pieces", &UserManager::AddPiece, &UserManager::IsHavePiece,
         [](const UserManager& u) { return u.GetPieces().size(); }, &UserManager::OnUserAssemblyPartChanged,
         "\"assemblyPieceCollections\":[{\"id\":5}]"},
        {"skills", &UserManager::AddSkill, &UserManager::IsHaveSkill,
         [](const UserManager& u) { return u.GetSkills().size(); }, &UserManager::OnUserSkillChanged,
         "\"skills\":[{\"id\":5}]"},
        {"transforms", &UserManager::AddCharacterTransform, &UserManager::IsHaveCharacterTransform,
         [](const UserManager& u) { return u.GetCharacterTransforms().size(); },
         &UserManager::OnUserCharacterTransformChanged, "\"characterTransforms\":[{\"id\":5}]"},
        {"skips", &UserManager::AddSkip, &UserManager::IsHaveSkip,
         [](const UserManager& u) { return u.GetSkips().size(); }, &UserManager::OnUserAssemblySkipChanged,
         "\"assemblySkips\":[{\"id\":5}]"},
        {"parts collections", &UserManager::AddPartsCollection, &UserManager::IsHavePartsCollection,
         [](const UserManager& u) { return u.GetPartsCollections().size(); },
         &UserManager::OnUserPartsCollectionChanged, "\"partsCollections\":[{\"id\":5}]"},
        {"character collections", &UserManager::AddCharacterCollection,
         &UserManager::IsHaveCharacterCollection,
         [](const UserManager& u) { return u.GetCharacterCollections().size(); },
         &UserManager::OnUserCharacterCollectionChanged, "\"characterCollections\":[{\"id\":5}]"},
    };
}

// All rows work on the same user, so sets filled by earlier rows stay filled. That does no harm
// because each row looks only at its own list and its own event.
TEST_F(UserManagerTest, EveryOwnershipSetStoresAnIdOnceSavesItAndRaisesItsEventOnce) {
    for (const OwnedSet& set : OwnedSets()) {
        SCOPED_TRACE(set.name);
        std::vector<int> raised;
        // The handler refers to `raised`, which lives for one pass of the loop, so it must be
        // removed before the pass ends.
        auto token = set.event->Add([&](int id) { raised.push_back(id); });

        EXPECT_FALSE(set.isHave(*user, 5));
        set.add(*user, 5);
        EXPECT_TRUE(set.isHave(*user, 5));
        // No SaveData call comes before this, so the add itself must have written the store.
        EXPECT_NE(Stored("sl").find(set.storedList), std::string::npos) << Stored("sl");
        set.add(*user, 5);  // already owned: nothing happens
        set.add(*user, 0);  // id 0 is never owned
        EXPECT_FALSE(set.isHave(*user, 0));
        // Three adds were made, 5, 5 and 0, and only the first may leave an element.
        EXPECT_EQ(set.size(*user), 1u);
        EXPECT_EQ(raised, std::vector<int>{5});
        set.event->Remove(token);
    }
}

// Both handlers write into one vector, which makes the order between the two events visible and
// not just the fact that each was raised.
TEST_F(UserManagerTest, AddingARobotRaisesChangedThenAdded) {
    std::vector<std::string> order;
    auto changed = UserManager::OnUserCharacterChanged.Add(
        [&](int id) { order.push_back("changed " + std::to_string(id)); });
    auto added = UserManager::OnUserCharacterAdded.Add(
        [&](int id) { order.push_back("added " + std::to_string(id)); });
    user->AddCharacter(4);
    EXPECT_EQ(order, (std::vector<std::string>{"changed 4", "added 4"}));
    EXPECT_EQ(user->GetCharacterById(4).id, 4);
    // Looking up a robot that is not owned gives a record with id 0 rather than an error. This is
    // unambiguous because id 0 can never be owned.
    EXPECT_EQ(user->GetCharacterById(8).id, 0);
    UserManager::OnUserCharacterChanged.Remove(changed);
    UserManager::OnUserCharacterAdded.Remove(added);
}

TEST_F(UserManagerTest, MarksAreAlwaysOwnedAndNeverStored) {
    // The list is filled directly, past AddMark, so there is an entry that AddMark could disturb.
    user->sl.marks = {{77}};
    // The id is not in the list, so the answer does not come from it. AddMark then leaves the list
    // as it was, with 77 alone.
    EXPECT_TRUE(user->IsHaveMark(12345));
    user->AddMark(12345);
    ASSERT_EQ(user->GetMarks().size(), 1u);
    EXPECT_EQ(user->GetMarks()[0].id, 77);
}

TEST_F(UserManagerTest, ATestBuildMaySkipEveryAssemblyAndStoresNoSkips) {
    // The check is static and replaceable: answering false makes this a test build. It is set back
    // to true further down, which also lets the test see the other answer.
    UserManager::UseLiveBuildCheck([] { return false; });
    int events = 0;
    auto token = UserManager::OnUserAssemblySkipChanged.Add([&](int) { ++events; });
    // In a test build the answer is true while the list is empty, so code that needs the real
    // skips must read GetSkips instead.
    EXPECT_TRUE(user->IsHaveSkip(42));
    user->AddSkip(42);
    EXPECT_TRUE(user->GetSkips().empty());
    EXPECT_EQ(events, 0);
    UserManager::UseLiveBuildCheck([] { return true; });
    // The build check is asked at each query. The earlier AddSkip(42) left nothing behind, so the
    // skip is gone as soon as the build counts as live.
    EXPECT_FALSE(user->IsHaveSkip(42));
    UserManager::OnUserAssemblySkipChanged.Remove(token);
}

// The look-up makes up a record with the requested id and the text "0". Callers can do arithmetic
// on it without a special case, and asking neither grows the list nor writes the store.
TEST_F(UserManagerTest, GetItemByIdOfAnUnknownItemIsCountZeroAndStoresNothing) {
    Item item = user->GetItemById(5);
    EXPECT_EQ(item.itemId, 5);
    EXPECT_EQ(item.count, "0");
    EXPECT_TRUE(user->sl.items.empty());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("sl"));
}

// Counts are kept as decimal text, and a sum outside the 32-bit range stops at the nearest limit:
// 2147483000 + 2147483000 is 4294966000 and becomes 2147483647. A plus sign and leading zeros are
// accepted, and "012" means twelve: read as octal it would be 10, and -12 + 10 would give -2
// instead of 0.
TEST_F(UserManagerTest, AddCountDoesDecimalArithmeticThatSaturatesAtThe32BitLimits) {
    struct Case {
        const char* stored;
        const char* added;
        const char* expected;
    };
    const Case cases[] = {
        {"250", "30", "280"},
        {"0", "-5", "-5"},
        {"7", "+3", "10"},
        {"-12", "012", "0"},
        {"2147483647", "1", "2147483647"},
        {"2147483000", "2147483000", "2147483647"},
        {"-2147483648", "-1", "-2147483648"},
        {"-5", "-2147483648", "-2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " + " + c.added);
        // The whole list is replaced, so no case starts from the result of the one before.
        user->sl.items = {{1, c.stored}};
        std::vector<int> raised;
        auto token = UserManager::OnUserItemChanged.Add([&](int id) { raised.push_back(id); });
        user->AddCount(1, c.added);
        EXPECT_EQ(user->GetItemById(1).count, c.expected);
        // The sum is stored in its plain form, whatever the operands looked like: "7" and "+3"
        // give "10".
        EXPECT_NE(Stored("sl").find(std::string("{\"itemId\":1,\"count\":\"") + c.expected + "\"}"),
                  std::string::npos);
        // The event comes once even when saturation leaves the count as it was, as with 2147483647
        // + 1.
        EXPECT_EQ(raised, std::vector<int>{1});
        UserManager::OnUserItemChanged.Remove(token);
    }
}

TEST_F(UserManagerTest, CountsThatAreNotDecimal32BitIntegersChangeNothing) {
    user->sl.items = {{1, "250"}};
    // Saving first gives a text to compare with, so a write caused by a bad count would show up.
    ASSERT_TRUE(user->SaveData());
    const std::string before = Stored("sl");
    int events = 0;
    auto token = UserManager::OnUserItemChanged.Add([&](int) { ++events; });
    // The list covers signs without digits, spaces on either side, fractions, exponents, the first
    // value beyond each 32-bit limit and a digit that is not ASCII.
    for (const char* bad :
         {"", "abc", "1.5", " 1", "1 ", "--1", "+", "2147483648", "-2147483649", "1e3", "١"}) {
        SCOPED_TRACE(bad);
        log.clear();
        user->AddCount(1, bad);
        user->UseItem({1, bad});
        user->SaveItem({1, bad});
        EXPECT_FALSE(user->IsEnoughItem({1, bad}));
        // The log is cleared once per text and the methods word their messages differently, so
        // either wording counts.
        EXPECT_TRUE(Logged("not a decimal 32-bit integer") || Logged("decimal 32-bit integers"));
    }
    EXPECT_EQ(user->GetItemById(1).count, "250");
    EXPECT_EQ(Stored("sl"), before);
    EXPECT_EQ(events, 0);
    UserManager::OnUserItemChanged.Remove(token);
}

TEST_F(UserManagerTest, IsEnoughItemAndUseItemCompareAndSpendWithoutABalanceCheck) {
    user->sl.items = {{1, "250"}};
    EXPECT_TRUE(user->IsEnoughItem({1, "250"}));
    EXPECT_FALSE(user->IsEnoughItem({1, "251"}));
    EXPECT_FALSE(user->IsEnoughItem({1, ""})) << "nothing to spend still is not enough";
    // A negative price is compared like any other number, and 250 is not less than -1.
    EXPECT_TRUE(user->IsEnoughItem({1, "-1"}));
    // Item 9 is not in the list and so counts as 0, which is enough for a price of 0.
    EXPECT_TRUE(user->IsEnoughItem({9, "0"}));

    // UseItem subtracts without asking whether there is enough: 250 - 265 gives -15. A caller that
    // must not go below zero has to ask IsEnoughItem first.
    user->UseItem({1, "265"});
    EXPECT_EQ(user->GetItemById(1).count, "-15");
    // Spending a negative amount adds it: -15 + 2147483648 is 2147483633. The negated amount does
    // not fit in 32 bits, so limiting it before the sum would give 2147483632.
    user->UseItem({1, "-2147483648"});
    EXPECT_EQ(user->GetItemById(1).count, "2147483633");
    user->UseItem({1, "-2147483648"});
    EXPECT_EQ(user->GetItemById(1).count, "2147483647") << "saturates instead of wrapping";

    user->AddItem({2, "40"});
    user->TestAddValueByItemId(2);
    // The helper adds 10000 to the item: 40 becomes 10040.
    EXPECT_EQ(user->GetItemById(2).count, "10040");
}

TEST_F(UserManagerTest, BuyCharacterSpendsOnlyWhenTheRobotIsNewAndAffordable) {
    user->sl.items = {{1, "150"}};
    user->sl.characters = {{2}};
    struct Case {
        int robot;
        const char* price;
        bool expected;
        const char* countAfter;
        bool ownedAfter;
    };
    // The rows run in order on one user, and the balance carries over: 150 stays through the first
    // two rows, drops to 50 with the third and stays there. Reordering them changes the expected
    // counts.
    const Case cases[] = {
        {2, "100", true, "150", true},    // owned already: true and nothing spent
        {7, "200", false, "150", false},  // too expensive
        {7, "100", true, "50", true},
        {8, "", false, "50", false},  // an empty price is never enough
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.robot);
        // Starts empty, so a callback that never ran is told apart from one that answered false.
        std::optional<bool> answer;
        user->BuyCharacter(c.robot, {1, c.price}, [&](bool bought) { answer = bought; });
        ASSERT_TRUE(answer.has_value()) << "the callback runs before the call returns";
        EXPECT_EQ(*answer, c.expected);
        EXPECT_EQ(user->GetItemById(1).count, c.countAfter);
        EXPECT_EQ(user->IsHaveCharacter(c.robot), c.ownedAfter);
    }
}

TEST_F(UserManagerTest, OptionsAreSavedAndAnnouncedWithTheWholeRecord) {
    std::vector<SettingOption> seen;
    // The record is taken by value, so the first entry still shows an empty language after the
    // second save.
    auto token = UserManager::OnUserOptionChanged.Add([&](SettingOption option) { seen.push_back(option); });
    user->SaveMute(true);
    user->SaveLanguage("Korean");
    EXPECT_TRUE(user->IsMute());
    EXPECT_EQ(user->IsSetLanguage(), "Korean");
    EXPECT_EQ(Stored("s"), R"({"appFirstStart":0,"settingOption":{"isMute":true,"language":"Korean"}})");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (SettingOption{true, ""}));
    EXPECT_EQ(seen[1], (SettingOption{true, "Korean"}));

    // The stored 0 means that the first start is still to come. SaveAppFirstStart turns it into 1
    // and writes it at once.
    EXPECT_TRUE(user->IsAppFirstStart());
    user->SaveAppFirstStart();
    EXPECT_FALSE(user->IsAppFirstStart());
    // A find at position 0 checks only the beginning of the text, leaving the options out of this
    // comparison.
    EXPECT_EQ(Stored("s").rfind(R"({"appFirstStart":1,)", 0), 0u);
    UserManager::OnUserOptionChanged.Remove(token);
}

TEST_F(UserManagerTest, HandlersMayRemoveThemselvesOrOthersAndAddHandlersDuringARaise) {
    auto& event = UserManager::OnUserSkillChanged;
    std::vector<std::string> calls;
    // The tokens are declared before the handlers because the first handler refers to its own
    // token, which is assigned only when Add returns. A zero in `late` means that the third
    // handler is not there yet.
    engine::Event<void(int)>::Token self = 0, other = 0, late = 0;
    self = event.Add([&](int id) {
        calls.push_back("self " + std::to_string(id));
        event.Remove(self);
        event.Remove(other);
        if (!late) late = event.Add([&](int lateId) { calls.push_back("late " + std::to_string(lateId)); });
    });
    other = event.Add([&](int id) { calls.push_back("other " + std::to_string(id)); });
    user->AddSkill(1);  // handlers present at the start of the raise are called
    // The first raise calls "self" and also "other", although "self" has just removed it, and
    // leaves out "late", which was added meanwhile. Only "late" is left for the second raise.
    user->AddSkill(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"self 1", "other 1", "late 2"}));
    event.Remove(late);
}

}  // namespace
