// Text fields: the keyboard, the length limit and what the delegate may refuse.
#include "tests/engine_nodes/NodesFixture.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Scene.h"
#include "engine/TextField.h"

using namespace eng;
using namespace nodes_test;

namespace {

// The game's name rules: nothing that starts with a blank or a wire separator, at most 8 letters.
struct NameRules : TextFieldDelegate {
    // The event is recorded before the answer is given, so a refused attempt shows up in events
    // too.
    bool onAttach(TextField&) override { events.push_back("attach"); return allowAttach; }
    bool onDetach(TextField& f) override {
        events.push_back("detach:" + f.getString());
        return allowDetach;
    }
    bool onInsertText(TextField& f, const std::string& text) override {
        // This comes before the count, so the return key also gets through when the name already
        // has eight letters.
        if (text == "\n") return true;
        if (std::string(" \t:;#").find(text[0]) != std::string::npos) return false;
        // The count is read before the text goes in: at seven letters an eighth is accepted, at
        // eight a ninth is refused.
        return f.getCharCount() < 8;
    }
    bool onDeleteBackward(TextField&, const std::string& deleted) override {
        events.push_back("delete:" + deleted);
        return allowDelete;
    }
    // Attach, detach and delete requests in the order they came; insertions leave no entry. Tests
    // compare the whole list or its end, so a new kind of entry would change their expectations.
    std::vector<std::string> events;
    bool allowAttach = true, allowDetach = true, allowDelete = true;
};

class TextFieldTest : public NodesTest {
protected:
    void SetUp() override {
        // Must come first, because runner() below dereferences what the base sets up.
        NodesTest::SetUp();
        auto scene = Scene::create();
        TextFieldDef def;
        def.placeholder = "your name here";
        def.font = "fonts/x.ttf";
        def.fontSize = 50;
        def.cursorShown = true;
        // The scene owns the field. The raw pointer stays usable after the scene is moved into the
        // runner, but only as long as that scene lives.
        field = scene->addChild(TextField::create(def));
        field->setDelegate(&rules);
        runner().runScene(std::move(scene));
    }
    Input& input() { return Director::get().getInput(); }

    // The base TearDown destroys the runner while these members still exist, since they go only
    // with the test object. The second set keeps the events of another field apart.
    NameRules rules, otherRules;  // outlive the scene, as a scene's layer outlives its fields
    TextField* field = nullptr;
};

TEST_F(TextFieldTest, TypedKeysFollowTheDelegateAndTheLimit) {
    const struct {
        const char* name;
        std::vector<std::string> keys;
        // 0 stands for no limit of the field's own, which leaves the first three rows to the
        // delegate.
        size_t maxLength;
        std::string expected;
    } cases[] = {
        {"a space is refused", {"a", "b", " ", "c"}, 0, "abc"},
        {"separators are refused", {"x", ":", ";", "#", "\t", "y"}, 0, "xy"},
        {"a ninth letter is refused", {"abcdefgh", "i"}, 0, "abcdefgh"},
        {"length limit cuts a long paste", {"abcdefghijkl"}, 5, "abcde"},
        {"limit counts letters not bytes", {"\xc3\xa9\xc3\xa9\xc3\xa9"}, 2, "\xc3\xa9\xc3\xa9"},
    };
    // One field serves all rows, so each row clears the text, sets its limit and detaches at the
    // end. In the last row three letters of two bytes each meet a limit of 2: two letters stay,
    // which is four bytes.
    for (const auto& c : cases) {
        field->setString("");
        field->setMaxLength(c.maxLength);
        ASSERT_TRUE(field->attachWithIME()) << c.name;
        for (const std::string& k : c.keys) runner().typeText(k);
        EXPECT_EQ(field->getString(), c.expected) << c.name;
        field->detachWithIME();
    }
}

TEST_F(TextFieldTest, KeyboardOpensAndClosesThroughTheDelegate) {
    EXPECT_FALSE(input().isKeyboardOpen());
    rules.allowAttach = false;
    EXPECT_FALSE(field->attachWithIME());
    EXPECT_FALSE(input().isKeyboardOpen());

    rules.allowAttach = true;
    EXPECT_TRUE(field->attachWithIME());
    EXPECT_TRUE(input().isKeyboardOpen());
    runner().typeText("Budi");
    EXPECT_EQ(field->displayedText(), "Budi|");  // the cursor shows while typing

    // A refusal must leave the field attached, not merely return false.
    rules.allowDetach = false;
    EXPECT_FALSE(field->detachWithIME());
    EXPECT_TRUE(field->isAttached());
    // Has to be allowed again before the return key, which also ends editing by way of onDetach.
    rules.allowDetach = true;
    runner().typeText("\n");  // the return key ends editing
    EXPECT_FALSE(field->isAttached());
    EXPECT_FALSE(input().isKeyboardOpen());
    EXPECT_EQ(field->displayedText(), "Budi");
    // Each pair is one refused and one accepted request. Both detach entries carry "Budi", so the
    // line break never became part of the text.
    EXPECT_EQ(rules.events, (std::vector<std::string>{"attach", "attach", "detach:Budi", "detach:Budi"}));

    runner().typeText("x");  // no keyboard, no typing
    EXPECT_EQ(field->getString(), "Budi");
}

TEST_F(TextFieldTest, DeletingAsksTheDelegateForEachLetter) {
    field->attachWithIME();
    runner().typeText("ab\xc3\xa9");
    // The refused Backspace is still recorded. The list ends up as attach, delete of the accented
    // letter twice, then delete:b, which is why the last two entries are checked from the back.
    rules.allowDelete = false;
    runner().pressKey(KeyCode::Backspace);
    EXPECT_EQ(field->getString(), "ab\xc3\xa9");
    rules.allowDelete = true;
    runner().pressKey(KeyCode::Backspace);
    runner().pressKey(KeyCode::Backspace);
    EXPECT_EQ(field->getString(), "a");
    EXPECT_EQ(rules.events.back(), "delete:b");
    EXPECT_EQ(rules.events[rules.events.size() - 2], "delete:\xc3\xa9");  // one whole letter
}

TEST_F(TextFieldTest, AGivenTextIsSelectedSoTheFirstKeyReplacesIt) {
    const struct {
        const char* name;
        bool given;  // set by the program, else typed in an earlier edit
        std::vector<std::string> keys;
        std::string expected;
        // Expected after all keys of the row and before the field is detached.
        bool stillSelected;
    } cases[] = {
        {"a letter replaces the given name", true, {"Z", "o"}, "Zo", false},
        {"a whole insertion replaces it", true, {"Budi"}, "Budi", false},
        {"Backspace clears it", true, {"\b"}, "", false},
        {"a refused key keeps it, selected", true, {" "}, "Player_1", true},
        {"text typed earlier is added to", false, {"Z"}, "Player_Z", false},
    };
    for (const auto& c : cases) {
        // "Player_1" already has the eight letters NameRules allows, so the rows that replace it
        // pass only if the delegate sees a lower count while the text is selected. In the last row
        // "Player_" has seven, which leaves room for the Z.
        field->setString(c.given ? "Player_1" : "");
        // A complete earlier edit: the text is typed and the field detached, so the attach below
        // begins a second edit with text that was not set by the program.
        if (!c.given) {
            field->attachWithIME();
            runner().typeText("Player_");
            field->detachWithIME();
        }
        ASSERT_TRUE(field->attachWithIME()) << c.name;
        EXPECT_EQ(field->isTextSelected(), c.given) << c.name;
        for (const std::string& k : c.keys) {
            // "\b" is only this table's mark for Backspace, which goes in as a key press and not
            // as text.
            if (k == "\b") runner().pressKey(KeyCode::Backspace);
            else runner().typeText(k);
        }
        EXPECT_EQ(field->getString(), c.expected) << c.name;
        EXPECT_EQ(field->isTextSelected(), c.stillSelected) << c.name;
        // The selection is drawn as a faint band behind the text, in the text's colour.
        DrawList drawn = runner().drawList();
        // Nothing else in this scene may draw a quad without a texture, or the check would find a
        // band where there is none.
        const bool band = std::any_of(drawn.commands.begin(), drawn.commands.end(), [](const DrawCommand& d) {
            return d.kind == DrawCommand::Kind::Quad && d.texture == 0;
        });
        EXPECT_EQ(band, c.stillSelected) << c.name;
        // Detaching ends the selection even in the row where the refused key had kept it.
        field->detachWithIME();
        EXPECT_FALSE(field->isTextSelected()) << c.name;
    }
}

TEST_F(TextFieldTest, PlaceholderShowsWhileEmpty) {
    EXPECT_EQ(field->displayedText(), "your name here");
    // Held as a copy, so it keeps the placeholder's width for the comparison after the text has
    // changed.
    Size placeholderSize = field->getContentSize();
    EXPECT_GT(placeholderSize.width, 0);
    field->setString("Al");
    EXPECT_EQ(field->displayedText(), "Al");
    EXPECT_LT(field->getContentSize().width, placeholderSize.width);
    // Set while "Al" is still in the field; the new placeholder shows only once the text is empty
    // again.
    field->setPlaceHolder("Player_2");
    field->setString("");
    EXPECT_EQ(field->displayedText(), "Player_2");
}

TEST_F(TextFieldTest, AnotherFieldTakingTheKeyboardClosesItForTheFirst) {
    TextField* other = runner().scene()->addChild(TextField::create("other", "fonts/x.ttf", 20));
    other->setDelegate(&otherRules);
    field->attachWithIME();
    other->attachWithIME();
    EXPECT_FALSE(field->isAttached());
    EXPECT_TRUE(other->isAttached());
    // Nothing follows the colon because the first field was still empty. It was asked through its
    // own delegate although the request came from the other field.
    EXPECT_EQ(rules.events.back(), "detach:");
    runner().typeText("z");
    EXPECT_EQ(other->getString(), "z");
    EXPECT_EQ(field->getString(), "");
}

TEST_F(TextFieldTest, LeavingTheSceneClosesTheKeyboardQuietly) {
    field->attachWithIME();
    runner().runScene(Scene::create());
    runner().stepFrames(1);
    EXPECT_FALSE(input().isKeyboardOpen());
    // No detach entry: unlike a detachWithIME call, leaving the scene does not ask the delegate.
    // The test reads only the input and the recorded events here, since field belonged to the
    // scene that was replaced.
    EXPECT_EQ(rules.events, (std::vector<std::string>{"attach"}));
}

}  // namespace
