// Reading skeleton and atlas files: what is accepted, and the reason given for what is not.
#include "tests/skeleton/SkeletonFixture.h"

#include "engine/DrawList.h"
#include "engine/SkeletonNode.h"

namespace {

using skeltest::kAtlas;

// Each of these constants is one member of a skeleton object without the outer braces, so a case
// can drop one or put a faulty one in its place while the rest stays valid.
const std::string kBox = R"("skeleton": {"x": -10, "y": -10, "width": 20, "height": 20})";
const std::string kRoot = R"("bones": [{"name": "root"}])";
// The slot shows "sq" in its setup pose, so a skeleton with this slot also needs kAttach. Without
// it the slot would name an attachment that does not exist, which is an error of its own.
const std::string kSlot = R"("slots": [{"name": "s", "bone": "root", "attachment": "sq"}])";
// With no "region" member the attachment uses the atlas region of its own name, here "sq" from
// kAtlas.
const std::string kAttach = R"("attachments": {"s": {"sq": {"width": 4, "height": 4}}})";

// Joins the parts with commas inside one pair of braces. A size above 1 means something already
// follows the opening brace, so the first part gets no comma: kBox and kRoot give {"skeleton":
// {...},"bones": [...]}. Parts are pasted in unchecked, so a fault inside one reaches the parser
// as written.
std::string skeleton(std::initializer_list<std::string> parts) {
    std::string out = "{";
    for (const std::string& p : parts) out += (out.size() > 1 ? "," : "") + p;
    return out + "}";
}

// Puts the given animation object into an otherwise complete skeleton, so that the animation is
// the one thing the parser can object to. Its name is fixed as "a", which is why the expected
// reasons speak of animation 'a'.
std::string withAnimation(const std::string& animation) {
    return skeleton({kBox, kRoot, kSlot, kAttach, R"("animations": {"a": )" + animation + "}"});
}

TEST(SkeletonParse, RejectsEachMalformedSkeletonWithItsReason) {
    struct Case {
        const char* name;
        std::string json;
        // Only a part of the message has to match, so a reason may leave out the context the
        // parser puts around it.
        const char* reason;
    };
    // A case should hold a single fault, or the parser may report another one first. Two of them
    // also pin down an order. A parent must be listed before its child, so "arm" before "root"
    // fails although both exist. With attachments for slot 't' only, slot 's' lacks its "sq" as
    // well, yet the unknown slot is the error expected.
    const Case cases[] = {
        {"malformed JSON", R"({"skeleton": {)", "not valid JSON"},
        {"not an object", "[1, 2]", "not a JSON object"},
        {"no box", skeleton({kRoot}), "no 'skeleton' box"},
        {"no bones", skeleton({kBox, R"("bones": [])"}), "no bones"},
        {"bones not a list", skeleton({kBox, R"("bones": {"name": "root"})"}), "'bones' is not a list"},
        {"missing bone parent",
         skeleton({kBox, R"("bones": [{"name": "root"}, {"name": "arm", "parent": "torso"}])"}),
         "bone 'arm': unknown parent 'torso'"},
        {"parent listed after its child",
         skeleton({kBox, R"("bones": [{"name": "arm", "parent": "root"}, {"name": "root"}])"}),
         "bone 'arm': unknown parent 'root'"},
        {"bone named twice", skeleton({kBox, R"("bones": [{"name": "root"}, {"name": "root"}])"}),
         "bone 'root': named twice"},
        {"bone without a name", skeleton({kBox, R"("bones": [{"x": 1}])"}), "bone: no name"},
        {"number of the wrong type", skeleton({kBox, R"("bones": [{"name": "root", "x": "ten"}])"}),
         "bone 'root': 'x' is not a number"},
        {"unknown slot bone", skeleton({kBox, kRoot, R"("slots": [{"name": "s", "bone": "hand"}])"}),
         "slot 's': unknown bone 'hand'"},
        {"bad slot colour",
         skeleton({kBox, kRoot, R"("slots": [{"name": "s", "bone": "root", "color": "red"}])"}),
         "colour 'red' is not rrggbbaa"},
        {"missing atlas region",
         skeleton({kBox, kRoot, kSlot,
                   R"("attachments": {"s": {"sq": {"region": "nope", "width": 4, "height": 4}}})"}),
         "attachment 's/sq': region 'nope' is not in the atlas"},
        {"attachment of an unknown slot",
         skeleton({kBox, kRoot, kSlot, R"("attachments": {"t": {"sq": {}}})"}),
         "attachments: unknown slot 't'"},
        {"unknown setup attachment",
         skeleton({kBox, kRoot, R"("slots": [{"name": "s", "bone": "root", "attachment": "ghost"}])"}),
         "slot 's': unknown attachment 'ghost'"},
        {"animation of an unknown bone",
         withAnimation(R"({"bones": {"leg": {"rotate": [{"time": 0, "value": 1}]}}})"),
         "animation 'a' bone 'leg': unknown bone"},
        {"animation of an unknown slot", withAnimation(R"({"slots": {"t": {"color": []}}})"),
         "animation 'a' slot 't': unknown slot"},
        {"key times going back",
         withAnimation(R"({"bones": {"root": {"rotate": [{"time": 1}, {"time": 0.5}]}}})"),
         "key times must not go back"},
        {"unknown curve",
         withAnimation(R"({"bones": {"root": {"scale": [{"time": 0, "curve": "bouncy"}]}}})"),
         "unknown curve 'bouncy'"},
        {"duration before the last key",
         withAnimation(R"({"duration": 0.5, "bones": {"root": {"translate": [{"time": 1}]}}})"),
         "duration ends before its last key"},
        {"keyed attachment not in the slot",
         withAnimation(R"({"slots": {"s": {"attachment": [{"time": 0, "name": "ghost"}]}}})"),
         "unknown attachment 'ghost'"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a message from an earlier case cannot satisfy this one.
        std::string error;
        auto atlas = eng::parseSkeletonAtlas(kAtlas, "a.atlas", error);
        // Has to be fatal, because the next call dereferences atlas.
        ASSERT_TRUE(atlas) << error;
        auto data = eng::parseSkeletonData(c.json, *atlas, 1, error);
        EXPECT_FALSE(data) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": got '" << error << "'";
    }
}

// Feeds the parser each proper prefix of the known files, from the empty text up to one character
// short. The JSON ends with its closing brace, so even the longest prefix is incomplete and must
// be refused.
TEST(SkeletonParse, EveryCutShortFileFailsWithAReason) {
    const std::string json = skeltest::kJson;
    const std::string atlasText = kAtlas;
    std::string error;
    auto atlas = eng::parseSkeletonAtlas(atlasText, "a.atlas", error);
    ASSERT_TRUE(atlas) << error;
    for (size_t n = 0; n < json.size(); ++n) {
        EXPECT_FALSE(eng::parseSkeletonData(json.substr(0, n), *atlas, 1, error)) << "cut at " << n;
        EXPECT_FALSE(error.empty()) << "cut at " << n;
    }
    // A cut atlas either fails or lacks regions, and then the skeleton names what is missing.
    for (size_t n = 0; n < atlasText.size(); ++n) {
        // Unlike JSON, an atlas cut at a line end is still well formed, just shorter. The test
        // therefore accepts either outcome here, a parse error or too few regions, and leaves it
        // to the skeleton to find the gap: cut after the "sq" line, "bar" is missing.
        auto cut = eng::parseSkeletonAtlas(atlasText.substr(0, n), "a.atlas", error);
        // The last line ends in "16" and a newline. Dropping the newline, or the 6 as well, still
        // leaves five fields and both regions, so the skeleton would load and there is no failure
        // to expect.
        if (cut && cut->regions.size() == 2) continue;  // only a number cut short: still whole
        // The && keeps cut from being dereferenced when the atlas itself failed to parse.
        EXPECT_FALSE(cut && eng::parseSkeletonData(json, *cut, 1, error)) << "atlas cut at " << n;
    }
}

// Loads at scale 0.5 so that a length that missed the scaling shows up as twice the expected
// value. The box goes from -50 and 100 to -25 and 50, and the arm's x from 10 to 5.
TEST(SkeletonParse, ReadsTheKnownSkeletonAndScalesItsLengths) {
    std::string error;
    auto atlas = eng::parseSkeletonAtlas(kAtlas, "spine/known.atlas", error);
    ASSERT_TRUE(atlas) << error;
    auto data = eng::parseSkeletonData(skeltest::kJson, *atlas, 0.5f, error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->box, eng::Rect(-25, -25, 50, 50));
    ASSERT_EQ(data->bones.size(), 2u);
    // Parents are stored as indices into bones, and the root is at 0.
    EXPECT_EQ(data->bones[1].parent, 0);
    EXPECT_FLOAT_EQ(data->bones[1].x, 5);
    const eng::SlotData& tip = data->slots[1];
    // A slot holds its current attachment as an index into its own attachments, not as a name. The
    // same index then picks the bar, whose width of 10 is halved to 5.
    EXPECT_EQ(tip.attachment, tip.findAttachment("bar"));
    EXPECT_FLOAT_EQ(tip.attachments[static_cast<size_t>(tip.attachment)].width, 5);
    EXPECT_FLOAT_EQ(tip.color.r, 1);
    // The file gives "ff000080": red ff is 255 / 255 = 1, and alpha 80 is 128 / 255, about 0.502.
    EXPECT_NEAR(tip.color.a, 128 / 255.0f, 1e-6f);
    // Scale keys are factors and rotations are angles: neither is scaled.
    const eng::AnimationData& grow = data->animations[static_cast<size_t>(data->findAnimation("grow"))];
    EXPECT_FLOAT_EQ(grow.bones[0].scale[1].x, 3);
    const eng::AnimationData& step = data->animations[static_cast<size_t>(data->findAnimation("step"))];
    // Translate offsets are lengths, so the 20 in the file becomes 10.
    EXPECT_FLOAT_EQ(step.bones[0].translate[1].y, 10);
    EXPECT_FLOAT_EQ(step.duration, 1);  // from the last key when not given
    EXPECT_FLOAT_EQ(grow.duration, 2);
    EXPECT_EQ(data->findAnimation("missing"), -1);
}

TEST(SkeletonAtlasParse, ReadsRegionsAndRejectsBadLines) {
    std::string error;
    // One text covers what the format tolerates: a # line, a blank line and a carriage return
    // before the newline.
    auto atlas = eng::parseSkeletonAtlas("# made by hand\n\ntex.png 64 32\r\na 0 0 8 8\nb 8 0 56 32\n",
                                         "spine/Rodo.atlas", error);
    ASSERT_TRUE(atlas) << error;
    // The texture name is taken relative to the folder of the atlas path, so "tex.png" in
    // spine/Rodo.atlas becomes "spine/tex.png".
    EXPECT_EQ(atlas->texture, "spine/tex.png");
    EXPECT_EQ(atlas->width, 64);
    ASSERT_EQ(atlas->regions.size(), 2u);
    EXPECT_EQ(atlas->findRegion("b"), 1);
    // Region "b" starts at x 8 and is 56 wide, so it ends at 64, exactly the texture's edge.
    // Touching the edge is allowed, while the case below that reaches 40 + 32 = 72 is not.
    EXPECT_EQ(atlas->regions[1].width, 56);

    struct Case {
        const char* name;
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "no texture line"},
        {"header without a height", "tex.png 64\n", "expected '<texture> <width> <height>'"},
        {"region line cut short", "tex.png 64 64\nsq 0 0 32\n", "line 2: expected '<region>"},
        {"region with extra field", "tex.png 64 64\nsq 0 0 32 32 1\n", "line 2: expected '<region>"},
        {"region outside the texture", "tex.png 64 64\nsq 40 0 32 32\n", "'sq' lies outside"},
        {"region named twice", "tex.png 64 64\nsq 0 0 8 8\nsq 8 8 8 8\n", "'sq' named twice"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(eng::parseSkeletonAtlas(c.text, "a.atlas", error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": got '" << error << "'";
    }
}

// A failed load must still give a usable node: create returns an object that is empty, not null,
// and logs the failure once. The cases cover a missing and a malformed file on both sides, plus a
// skeleton that is valid JSON with a broken bone chain.
TEST(SkeletonLoad, FailedFilesAreLoggedByNameAndLeaveAnEmptyNode) {
    skeltest::ResourceFolder folder;
    folder.write("ok.atlas", kAtlas);
    folder.write("ok.json", skeltest::kJson);
    folder.write("broken.json", R"({"bones": [)");
    folder.write("orphan.json", skeleton({kBox, R"("bones": [{"name": "a", "parent": "b"}])"}));
    folder.write("broken.atlas", "tex.png\n");
    struct Case {
        const char* name;
        const char* json;
        const char* atlas;
        const char* logged;  // the file the log line must name
    };
    const Case cases[] = {
        {"missing skeleton", "nowhere.json", "ok.atlas", "nowhere.json"},
        {"missing atlas", "ok.json", "nowhere.atlas", "nowhere.atlas"},
        {"malformed skeleton", "broken.json", "ok.atlas", "broken.json"},
        {"bone without its parent", "orphan.json", "ok.atlas", "orphan.json"},
        {"malformed atlas", "ok.json", "broken.atlas", "broken.atlas"},
    };
    for (const Case& c : cases) {
        // A fresh capture per case, so that the counts of one line below refer to this node alone.
        testutil::LogCapture log;
        auto node = eng::SkeletonNode::create(c.json, c.atlas, 1);
        ASSERT_TRUE(node) << c.name;
        EXPECT_TRUE(node->isEmpty()) << c.name;
        const auto lines = log.starting("skeleton: ");
        // Fatal because lines[0] is read next. The count also shows that one bad file does not
        // bring a second message about its partner.
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << c.name << ": " << lines[0];

        // Everything still works on the empty node, and does nothing.
        node->setPosition(30, 40);
        // "turn" cannot be found on an empty node. These calls must accept that silently, which
        // the last check of the loop confirms by counting the log lines again.
        node->setAnimation(0, "turn", true);
        node->addAnimation(1, "turn", false, 0.5f);
        node->update(0.5f);
        node->clearTracks();
        node->setToSetupPose();
        eng::DrawList out;
        node->draw(out, eng::Transform::identity());
        EXPECT_TRUE(out.commands.empty()) << c.name;
        // With nothing to draw, the box shrinks to the node's position with no size. The 30, 40
        // set above shows that it follows the node and does not stay at the origin.
        EXPECT_EQ(node->getBoundingBox(), eng::Rect(30, 40, 0, 0)) << c.name;
        EXPECT_EQ(node->getContentSize(), eng::Size(0, 0)) << c.name;
        EXPECT_EQ(log.starting("skeleton: ").size(), 1u) << c.name << ": the empty node logged again";
    }

    testutil::LogCapture log;
    // The counterpart to the failures: the same files load cleanly, and scale 2 turns the 100 x
    // 100 box into a content size of 200 x 200.
    auto good = eng::SkeletonNode::create("ok.json", "ok.atlas", 2);
    EXPECT_FALSE(good->isEmpty());
    EXPECT_EQ(good->getContentSize(), eng::Size(200, 200));
    EXPECT_TRUE(log.starting("skeleton: ").empty());
}

}  // namespace
