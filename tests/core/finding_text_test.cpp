/*
 * Checks a text that either points at fixed words or holds made words shared between its copies.
 * Comparing data pointers shows which of the two happened: equal addresses mean that nothing was
 * copied.
 */
#include "finding_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace cmq {
namespace {

constexpr std::string_view Sentence = "The server cuts every run of blanks to 3";

TEST(FindingText, AFixedSentenceIsPointedAtAndAMadeOneIsCopiedOnce) {
    EXPECT_EQ(FindingText::Fixed(Sentence).View().data(), Sentence.data());

    // The literal is split because the 7 would otherwise be read as part of the hex escape.
    std::string made = "lines 4\x96"
                       "7 look the same in the game";
    const FindingText text(made);
    made.assign(made.size(), 'x'); // the words are the text's own
    EXPECT_EQ(text, "lines 4\x96"
                    "7 look the same in the game");
    const FindingText copy = text;
    EXPECT_EQ(copy.View().data(), text.View().data()); // shared, not copied again
    EXPECT_EQ(FindingText(""), "");
    EXPECT_EQ(FindingText(), FindingText(""));
}

TEST(FindingText, SharedWordsLiveAsLongAsTheirLastHolder) {
    std::vector<FindingText> texts;
    {
        const FindingText first(std::string("made ") + "here");
        texts.assign(3, first);
    }
    texts.erase(texts.begin());
    // Two holders are left once the moved-from element is popped, and they must still share one
    // address.
    FindingText moved = std::move(texts.back());
    texts.pop_back();
    EXPECT_EQ(moved, "made here");
    EXPECT_EQ(texts.front(), "made here");
    EXPECT_EQ(texts.front().View().data(), moved.View().data());
}

TEST(FindingText, AssignmentKeepsEachSidesWords) {
    FindingText a(std::string("one"));
    FindingText b = FindingText::Fixed(Sentence);
    a = b; // the made words go, the fixed ones are pointed at
    EXPECT_EQ(a, Sentence);
    b = FindingText(std::string("two"));
    const FindingText& same = b;
    // Self-assignment must not let go of the words before taking them again.
    b = same;
    EXPECT_EQ(b, "two");
    a = std::move(b);
    EXPECT_EQ(a, "two");
}

} // namespace
} // namespace cmq
