/*
 * Checks how settings and the recent files list are turned into named texts and back, using a
 * store held in memory instead of a file. Tests either plant raw values with Put and load them, or
 * save and then look at the map or load again. Absent values, values that aren't strings and odd
 * texts must all end in defaults or cut texts, never in an error.
 */
#include "app_settings.h"
#include "recent_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace cmq {
namespace {

// Holds values by key and name; a value can be marked as not being a string.
class MemoryStore : public SettingsStore {
  public:
    // IsString set to false imitates a value of another type, which Read then reports as absent
    // although its text is there.
    struct Value {
        std::string Text;
        bool IsString = true;
    };

    std::optional<std::string> Read(const std::string& key,
                                    const std::string& valueName) const override {
        auto it = values.find({key, valueName});
        if (it == values.end() || !it->second.IsString) {
            return std::nullopt;
        }
        return it->second.Text;
    }

    Status Write(const std::string& key, const std::string& valueName,
                 const std::string& text) override {
        // Replaces the whole entry, so a value planted as a non-string becomes readable once
        // written.
        values[{key, valueName}] = Value{text, true};
        return {};
    }

    // Goes around WriteSetting and SaveSettings, so a test can plant texts that they might not
    // produce.
    void Put(const std::string& valueName, std::string text, bool isString = true) {
        values[{SettingsKey, valueName}] = Value{std::move(text), isString};
    }

    // Public so that tests can plant values under other keys and see exactly what a save wrote.
    std::map<std::pair<std::string, std::string>, Value> values;
};

TEST(LoadSettings, FirstRunGivesEmptyTextsAndFalseFlags) {
    MemoryStore store;
    EXPECT_EQ(LoadSettings(store), AppSettings{});
}

// The last case is true because the text is cut at its zero byte before the comparison, leaving
// "1". Its length of 3 is given so that the bytes after the zero get into the string at all.
TEST(LoadSettings, FlagsAreTrueOnlyForExactlyOne) {
    const std::pair<std::string, bool> cases[] = {
        {"1", true},
        {"0", false},
        {"2", false},
        {"", false},
        {" 1", false},
        {"1 ", false},
        {"01", false},
        {"true", false},
        {"yes", false},
        {"-1", false},
        {std::string("1\0x", 3), true},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE("stored \"" + text + "\"");
        MemoryStore store;
        store.Put("Reverse", text);
        store.Put("EditItem", text);
        const AppSettings settings = LoadSettings(store);
        EXPECT_EQ(settings.Reverse, expected);
        EXPECT_EQ(settings.EditItem, expected);
    }
}

TEST(LoadSettings, ReadsEachValueIntoItsOwnField) {
    MemoryStore store;
    store.Put("OpenDir", "/home/u/open");
    store.Put("SaveDir", "/home/u/save");
    store.Put("Name", "^1Fr\xE9"
                      "d");
    store.Put("Clantag", "[CM]");
    store.Put("Reverse", "1");
    store.Put("EditItem", "0");
    const AppSettings expected{"/home/u/open",
                               "/home/u/save",
                               "^1Fr\xE9"
                               "d",
                               "[CM]",
                               true,
                               false};
    EXPECT_EQ(LoadSettings(store), expected);
}

TEST(LoadSettings, IgnoresValuesUnderAnotherKey) {
    MemoryStore store;
    // Each key is one half of the real one, so a lookup that split the key at its slash would find
    // these.
    store.values[{"Software", "Name"}] = {"elsewhere", true};
    store.values[{"Chromamarquee", "Reverse"}] = {"1", true};
    EXPECT_EQ(LoadSettings(store), AppSettings{});
}

TEST(ReadSetting, CutsAtTheFirstZeroByte) {
    MemoryStore store;
    // The length of 10 counts both zero bytes; without it the literal would already end after
    // "Fred".
    store.Put("Name", std::string("Fred\0junk\0", 10));
    store.Put("Clantag", std::string("\0tag", 4));
    EXPECT_EQ(ReadSetting(store, SettingsKey, "Name", ""), "Fred");
    // The cut leaves nothing, but the value exists, so the result is empty and not the default
    // "x".
    EXPECT_EQ(ReadSetting(store, SettingsKey, "Clantag", "x"), "");
}

TEST(ReadSetting, AbsentOrNonStringValueGivesTheDefault) {
    MemoryStore store;
    store.Put("Name", "5", false);
    EXPECT_EQ(ReadSetting(store, SettingsKey, "Name", "default"), "default");
    EXPECT_EQ(ReadSetting(store, SettingsKey, "Clantag", "default"), "default");

    // The text alone would make the flag true; its type must keep it false.
    store.Put("Reverse", "1", false);
    EXPECT_FALSE(LoadSettings(store).Reverse);
    EXPECT_EQ(LoadSettings(store).Name, "");
}

TEST(ReadSetting, StoredTextComesBackUnchanged) {
    MemoryStore store;
    // Blanks at both ends, backslashes and bytes above 7F would show any trimming, escaping or
    // conversion.
    const std::string text = "  C:\\Games\\RtCW \x80\xE9 ";
    ASSERT_TRUE(WriteSetting(store, SettingsKey, "OpenDir", text));
    EXPECT_EQ(ReadSetting(store, SettingsKey, "OpenDir", "default"), text);
}

TEST(SaveSettings, WritesTheSixValuesWithFlagsAsOneOrZero) {
    MemoryStore store;
    // Each text is different, so two values written under each other's names would show.
    ASSERT_TRUE(SaveSettings(store, AppSettings{"o", "s", "n", "c", true, false}));
    const std::map<std::string, std::string> expected{
        {"OpenDir", "o"}, {"SaveDir", "s"}, {"Name", "n"},
        {"Clantag", "c"}, {"Reverse", "1"}, {"EditItem", "0"},
    };
    std::map<std::string, std::string> written;
    for (const auto& [where, value] : store.values) {
        // The key is spelled out instead of using SettingsKey, so changing that constant fails
        // here: existing files would no longer be found under it.
        EXPECT_EQ(where.first, "Software/Chromamarquee");
        written[where.second] = value.Text;
    }
    // Comparing whole maps also catches a seventh value.
    EXPECT_EQ(written, expected);
}

TEST(SaveSettings, RoundTripsThroughLoadSettings) {
    const AppSettings cases[] = {
        {},
        {"/a b/c", "/d", "^4Na^7me", "=X=", true, true},
        {"", "\xC0\xFF", "", "tag", false, true},
    };
    for (const AppSettings& settings : cases) {
        MemoryStore store;
        // Planted so that saving a false flag has to overwrite it; a save that skipped false flags
        // would load true in the first and third cases.
        store.Put("Reverse", "1");
        ASSERT_TRUE(SaveSettings(store, settings));
        EXPECT_EQ(LoadSettings(store), settings);
    }
}

// Each failed write may have waited its whole bound for a lock: one failure ends the save.
TEST(SaveSettings, StopsAtTheFirstFailedWriteAndGivesItsReason) {
    // Only Write is replaced. It counts its calls, so going on after the first failure would give
    // more than 1.
    struct FailingStore : MemoryStore {
        Status Write(const std::string&, const std::string&, const std::string&) override {
            ++writes;
            return Error{EBUSY, "locked"};
        }
        int writes = 0;
    } store;
    const Status saved = SaveSettings(store, AppSettings{});
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().Description, "locked");
    EXPECT_EQ(store.writes, 1);
}

TEST(RecentFiles, NewestFirstOnceAndAtMostEight) {
    std::vector<std::string> paths;
    for (int i = 1; i <= 10; ++i) {
        paths = WithRecentFile(std::move(paths), "/f" + std::to_string(i) + ".cmq");
    }
    ASSERT_EQ(paths.size(), RecentFileCount);
    // Ten files went in one by one, so the two oldest, /f1 and /f2, have dropped off the end.
    EXPECT_EQ(paths.front(), "/f10.cmq");
    EXPECT_EQ(paths.back(), "/f3.cmq");
    // Used again, a file moves to the top rather than showing twice.
    paths = WithRecentFile(std::move(paths), "/f5.cmq");
    ASSERT_EQ(paths.size(), RecentFileCount);
    EXPECT_EQ(paths[0], "/f5.cmq");
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/f5.cmq"), 1);
    // After /f5 moved up, the order is 5, 10, 9, 8, 7, 6, 4, 3. Taking out /f9 leaves seven, the
    // rest in the same order.
    paths = WithoutRecentFile(std::move(paths), "/f9.cmq");
    EXPECT_EQ(paths, (std::vector<std::string>{"/f5.cmq", "/f10.cmq", "/f8.cmq", "/f7.cmq",
                                               "/f6.cmq", "/f4.cmq", "/f3.cmq"}));
}

TEST(RecentFiles, RoundTripThroughTheStoreAndAShorterListLeavesNoOldNames) {
    MemoryStore store;
    const std::vector<std::string> long_{"/a", "/b", "/c", "/d"};
    ASSERT_TRUE(SaveRecentFiles(store, long_));
    EXPECT_EQ(LoadRecentFiles(store), long_);
    // One name after four: "/b", "/c" and "/d" must not come back from the places that the first
    // save filled.
    ASSERT_TRUE(SaveRecentFiles(store, {"/\xC3\xA9t\xC3\xA9.cmq"}));
    EXPECT_EQ(LoadRecentFiles(store), (std::vector<std::string>{"/\xC3\xA9t\xC3\xA9.cmq"}));
    EXPECT_TRUE(IsPathSetting("RecentFile1"));
    EXPECT_TRUE(IsPathSetting("RecentFile8"));
}

TEST(RecentFiles, AStoreWithGapsOrRepeatsReadsAsAListOfDistinctNames) {
    MemoryStore store;
    store.Put("RecentFile1", "/a");
    store.Put("RecentFile2", "/a");
    store.Put("RecentFile3", "/b");
    store.Put("RecentFile5", "/after-a-gap");
    // Not a string, so it counts as absent and ends the list: RecentFile5 is not reached. The
    // second "/a" is only skipped, since "/b" after it is still read.
    store.Put("RecentFile4", "", false);
    EXPECT_EQ(LoadRecentFiles(store), (std::vector<std::string>{"/a", "/b"}));
}

} // namespace
} // namespace cmq
