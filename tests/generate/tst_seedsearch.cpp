/*
 * Checks how item names and a level become a wish or a refusal in words, and how seeds are then
 * searched for that wish. Names pass through wishFromNames, directly or by wishOf, and wanted
 * unpacks the result for scanSeeds, searchSeeds or trySeed; several tests send the found item on
 * through encodeRecord to verifyRecord, which judges it independently of the search. The tests
 * share constant rule sets and small helpers but no changing state, so they may run in any order.
 * Expected texts and seeds are exact, so a change of wording or of the order of draws shows up
 * here.
 */
#include "generate/Compare.h"
#include "generate/SeedSearch.h"
#include "generate/WishChoices.h"

#include <QTest>

using namespace vandrel;
using namespace vandrel::generate;

// Qt's meta-type system must know both types before addColumn and QFETCH can carry them through a
// test table. The macro has to stand at global scope, hence the full names and its place above the
// unnamed namespace.
Q_DECLARE_METATYPE(vandrel::generate::Rules)
Q_DECLARE_METATYPE(vandrel::generate::Source)

namespace {

// Game picks the item tables and Engine the behaviour. Both matter: a Ring wished to be Bramble is
// refused under Diablo but accepted under PortDiablo, from the same source and level.
const Rules Diablo(Game::Diablo, Engine::Original);
const Rules PortDiablo(Game::Diablo, Engine::Port);
const Rules PortHellfire(Game::Hellfire, Engine::Port);

// An empty name means that part is not asked for, so a call may stop after the base. The result
// holds either the wish or the text of the refusal, and the caller must look which.
std::variant<Wish, std::string> wishOf(const Rules& rules, Source source, int level, const char* base,
                                       const char* prefix = "", const char* suffix = "", const char* unique = "",
                                       bool best = false)
{
    return wishFromNames(rules, source, level, base, prefix, suffix, unique, best);
}

// For wishes that a test takes for granted. QVERIFY cannot be used here, since on failure it
// returns without a value; qFatal ends the whole run instead and prints the reason, where std::get
// alone would only throw.
Wish wanted(const std::variant<Wish, std::string>& w)
{
    if (const std::string* why = std::get_if<std::string>(&w))
        qFatal("refused: %s", why->c_str());
    return std::get<Wish>(w);
}

// Copies the text out of the view, so the result does not depend on the Found it came from.
std::string name(const Found& f)
{
    return std::string(f.made.generated.identifiedName.view());
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the rows for
// the slot of the same name without the ending.
class TestSeedSearch : public QObject {
    Q_OBJECT

private slots:
    // The lists a window offers hold what the game can make there, and
    // every name in them makes a wish that is not refused.
    void choicesHoldOnlyWhatCanOccur()
    {
        // Compares exactly, letter case included. A misspelt name would therefore make a !has
        // check pass for nothing, so copy names from the game's tables with care.
        auto has = [](const std::vector<std::string>& names, const char* name) {
            return std::find(names.begin(), names.end(), name) != names.end();
        };
        WishChoices choices{PortDiablo, Source::Dungeon, 3};
        QVERIFY(has(choices.bases(), "Short Sword"));
        QVERIFY(!has(choices.bases(), "Long Sword")); // from level 6 on
        QVERIFY(!has(choices.bases(), "Cleaver"));    // never dropped
        // The same object serves several levels: the level is changed in place, and the lists
        // asked for afterwards must follow it.
        choices.level = 24;
        const auto prefixes = choices.prefixes("Long Sword", "");
        QVERIFY(has(prefixes, "Vicious"));
        QVERIFY(!has(prefixes, "Jester's")); // Hellfire's
        QVERIFY(has(choices.suffixes("Long Sword", ""), "of vigor"));
        // The second argument is the affix already chosen, and it narrows the list: "of vigor" is
        // offered beside an empty prefix just above, but must vanish beside "Vicious".
        const auto suffixes = choices.suffixes("Long Sword", "Vicious");
        QVERIFY(!has(suffixes, "of vigor")); // good, beside an evil prefix
        QVERIFY(has(suffixes, "of slaying"));
        // Feeds each offered name back into wishFromNames, so the lists and the refusals cannot
        // drift apart. The source and level must equal those in choices. The check for "of
        // slaying" above also ensures that this loop has something to test.
        for (const std::string& suffix : suffixes)
            QVERIFY2(std::holds_alternative<Wish>(wishOf(PortDiablo, Source::Dungeon, 24, "Long Sword", "Vicious", suffix.c_str())),
                     suffix.c_str());
        choices.level = 30;
        const auto uniques = choices.uniques("Long Sword");
        QVERIFY(has(uniques, "Ice Shank"));
        QVERIFY(!has(uniques, "The Butcher's Cleaver"));
    }

    // What the game can never make is refused before any seed is tried.
    void refusals_data()
    {
        QTest::addColumn<Rules>("rules");
        QTest::addColumn<Source>("source");
        QTest::addColumn<int>("level");
        // Each row needs all four names, empty where unused, because the test reads indexes 0 to 3
        // without checking the length.
        QTest::addColumn<QStringList>("names"); // base, prefix, suffix, unique
        QTest::addColumn<QString>("reason");
        // No known name is near enough to this one, so the text ends without a suggestion, unlike
        // the misspelt rows below.
        QTest::newRow("unknown base") << Diablo << Source::Dungeon << 10 << QStringList{"Sword of Truth", "", "", ""}
                                      << "\"Sword of Truth\" is no base item of Diablo";
        QTest::newRow("Hellfire's prefix in Diablo") << PortDiablo << Source::Dungeon << 10
                                                     << QStringList{"long sword", "Jester's", "", ""}
                                                     << "\"Jester's\" is no prefix of Diablo; did you mean \"Master's\"?";
        // Two swapped letters still lead to a suggestion. Letter case is no hindrance either: the
        // row above gets past its lower-case "long sword" and is refused for the prefix alone.
        QTest::newRow("misspelt base") << Diablo << Source::Dungeon << 10 << QStringList{"shrot sword", "", "", ""}
                                       << "\"shrot sword\" is no base item of Diablo; did you mean \"Short Sword\"?";
        QTest::newRow("misspelt suffix") << Diablo << Source::Dungeon << 10 << QStringList{"Short Sword", "", "of the fxo", ""}
                                         << "\"of the fxo\" is no suffix of Diablo; did you mean \"of the fox\"?";
        // Here the typed text is far shorter than the name meant, so the suggestion comes from its
        // being part of that name, not from a small spelling error.
        QTest::newRow("part of a unique's name") << Diablo << Source::UniqueMonster << 30 << QStringList{"Ring", "", "", "engagement"}
                                                 << "\"engagement\" is no unique item of Diablo; did you mean \"Ring of Engagement\"?";
        QTest::newRow("too deep for the monster") << Diablo << Source::Dungeon << 3 << QStringList{"Long Sword", "", "", ""}
                                                  << "\"Long Sword\" drops only from monsters of level 6 on";
        QTest::newRow("never dropped") << Diablo << Source::Dungeon << 30 << QStringList{"Cleaver", "", "", ""}
                                       << "\"Cleaver\" never drops from monsters";
        QTest::newRow("premium level") << Diablo << Source::Premium << 31 << QStringList{"Long Sword", "", "", ""}
                                       << "the premium level is 1 to 30";
        // The base itself is sold at this level, as the "smith's base" row further down shows;
        // only the suffix is refused. The same suffix is accepted from Source::Premium at level
        // 20.
        QTest::newRow("no affixes at the smith") << Diablo << Source::Smith << 20
                                                 << QStringList{"Long Sword", "", "of accuracy", ""}
                                                 << "\"Long Sword\" never gets a prefix or suffix from Griswold";
        QTest::newRow("not in the store") << Diablo << Source::Smith << 20 << QStringList{"Ring", "", "", ""}
                                          << "Griswold does not sell \"Ring\" at level 20";
        // The refusal drops the "of" that was typed, while the text for an unknown suffix repeats
        // the input as it stands. At level 30 the same base and suffix are accepted.
        QTest::newRow("suffix above the level") << Diablo << Source::Dungeon << 20
                                                << QStringList{"Long Sword", "", "of the heavens", ""}
                                                << "the suffix \"the heavens\" never comes on \"Long Sword\" from a monster at level 20";
        // Each affix can come on this base at level 24 by itself, as choicesHoldOnlyWhatCanOccur
        // checks, so the refusal has to be about the pair.
        QTest::newRow("evil prefix, good suffix") << Diablo << Source::Dungeon << 24
                                                  << QStringList{"Long Sword", "Vicious", "of vigor", ""}
                                                  << "the prefix \"Vicious\" and the suffix \"vigor\" never come together on \"Long Sword\" at level 24";
        QTest::newRow("unique with a prefix") << Diablo << Source::UniqueMonster << 30
                                              << QStringList{"Ring", "Ruby", "", "Bramble"}
                                              << "a unique item has no prefix or suffix";
        // Bramble is a real unique made from a Ring, but the original engine settles on the last
        // one that fits. Under PortDiablo the same wish is valid and is searched for below.
        QTest::newRow("the originals' last unique") << Diablo << Source::UniqueMonster << 30
                                                    << QStringList{"Ring", "", "", "Bramble"}
                                                    << "the game always makes the last unique of the kind, \"Ring of Engagement\", here";
        // Port rules keep the last-unique refusal of the row above out of the way. The name is
        // typed in lower case and comes back in the game's own spelling.
        QTest::newRow("unique of another kind") << PortDiablo << Source::UniqueMonster << 30
                                                << QStringList{"Ring", "", "", "the butcher's cleaver"}
                                                << "\"The Butcher's Cleaver\" is not made from \"Ring\"";
        QTest::newRow("no unique from a store") << Diablo << Source::Wirt << 20 << QStringList{"Ring", "", "", "Bramble"}
                                                << "the stores never sell unique items";
    }
    void refusals()
    {
        QFETCH(Rules, rules);
        QFETCH(Source, source);
        QFETCH(int, level);
        QFETCH(QStringList, names);
        QFETCH(QString, reason);
        const auto w = wishFromNames(rules, source, level, names[0].toStdString(), names[1].toStdString(),
                                     names[2].toStdString(), names[3].toStdString(), false);
        // Must come before std::get, which throws if the wish was accepted after all.
        QVERIFY(std::holds_alternative<std::string>(w));
        QCOMPARE(QString::fromStdString(std::get<std::string>(w)), reason);
    }

    // For a person, a refusal names the levels at which the game makes the
    // item, when there are any.
    void refusalsWithLevels_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("reason");
        QTest::newRow("prefix of low levels") << 30 << QStringList{"Short Sword", "Jagged", "", ""}
                                              << "the prefix \"Jagged\" never comes on \"Short Sword\" from a monster at level 30; "
                                                 "the game makes it at levels 4 to 9";
        QTest::newRow("too deep for the monster") << 3 << QStringList{"Long Sword", "", "", ""}
                                                  << "\"Long Sword\" drops only from monsters of level 6 on; the game makes it at levels 6 to 63";
        // With no level to name, the text stays the same as the plain refusal, with no clause
        // about levels added.
        QTest::newRow("at no level") << 30 << QStringList{"Cleaver", "", "", ""} << "\"Cleaver\" never drops from monsters";
        // An empty reason stands for an accepted wish.
        QTest::newRow("made at this level") << 30 << QStringList{"Short Sword", "", "", ""} << "";
    }
    void refusalsWithLevels()
    {
        QFETCH(int, level);
        QFETCH(QStringList, names);
        QFETCH(QString, reason);
        const auto w = explainedWish(Diablo, Source::Dungeon, level, names[0].toStdString(), names[1].toStdString(),
                                     names[2].toStdString(), names[3].toStdString(), false);
        // An accepted wish is turned into a null QString, which compares equal to the empty reason
        // in the table. One comparison thus covers both outcomes.
        QCOMPARE(std::holds_alternative<std::string>(w) ? QString::fromStdString(std::get<std::string>(w)) : QString(), reason);
    }

    // The filter that rejects seeds from their first draws never rejects one
    // the generator would accept: both ways find the same seeds.
    void filterKeepsEveryMatch_data()
    {
        QTest::addColumn<Rules>("rules");
        QTest::addColumn<Source>("source");
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("names");
        // The rows vary the rules, the source and the parts asked for, since the draws to be
        // filtered differ with them. A new row needs a wish that is possible and common enough to
        // turn up within 200000 seeds.
        QTest::newRow("prefix and suffix") << Diablo << Source::Dungeon << 30 << QStringList{"Long Sword", "King's", "of the heavens", ""};
        QTest::newRow("prefix, port") << PortDiablo << Source::Dungeon << 20 << QStringList{"Long Sword", "Platinum", "", ""};
        QTest::newRow("suffix on a ring") << Diablo << Source::UniqueMonster << 20 << QStringList{"Ring", "", "of vigor", ""};
        QTest::newRow("Hellfire armour") << PortHellfire << Source::Dungeon << 25 << QStringList{"Full Plate Mail", "Saintly", "", ""};
        QTest::newRow("unique") << PortDiablo << Source::UniqueMonster << 30 << QStringList{"Ring", "", "", "Bramble"};
        QTest::newRow("smith's base") << Diablo << Source::Smith << 20 << QStringList{"Long Sword", "", "", ""};
        QTest::newRow("premium suffix") << Diablo << Source::Premium << 20 << QStringList{"Long Sword", "", "of accuracy", ""};
        QTest::newRow("Wirt's prefix and suffix") << PortHellfire << Source::Wirt << 15 << QStringList{"Ring", "Ruby", "of vigor", ""};
    }
    void filterKeepsEveryMatch()
    {
        QFETCH(Rules, rules);
        QFETCH(Source, source);
        QFETCH(int, level);
        QFETCH(QStringList, names);
        const Wish wish = wanted(wishFromNames(rules, source, level, names[0].toStdString(), names[1].toStdString(),
                                               names[2].toStdString(), names[3].toStdString(), false));
        const ScanResult fast = scanSeeds(wish, 12345, 200000);
        // The last argument turns the filter off, so the generator judges each seed. A filter that
        // only drops seeds has lost no match when both counts agree.
        const ScanResult whole = scanSeeds(wish, 12345, 200000, false);
        QCOMPARE(fast.matches, whole.matches);
        // Without this, a wish that no seed in the range fulfils would pass as 0 equal to 0.
        QVERIFY(fast.matches > 0);
    }

    // Around the seeds whose draws meet the generator's one negative value
    // the filter stands aside; the generator still finds the same seeds.
    void filterNearTheNegativeValue()
    {
        for (const Wish& wish : {wanted(wishOf(Diablo, Source::Smith, 20, "Long Sword")),
                                 wanted(wishOf(PortDiablo, Source::Dungeon, 20, "Long Sword", "Platinum"))}) {
            // The 40000 seeds scanned run from 20000 below the special seed to 19999 above it, so
            // it lies inside the range. As a signed 32-bit number 0x80000000 is the lowest there
            // is, with no positive counterpart.
            const std::uint32_t first = 0x56DAEBE3u - 20000; // 0x56DAEBE3 steps onto 0x80000000
            const ScanResult fast = scanSeeds(wish, first, 40000);
            QCOMPARE(fast.matches, scanSeeds(wish, first, 40000, false).matches);
            QVERIFY(fast.matches > 0);
        }
    }

    // A found item is genuine by construction: its record verifies.
    void foundItemsVerify()
    {
        const Wish wish = wanted(wishOf(Diablo, Source::Dungeon, 30, "long sword", "king's", "of the heavens"));
        SearchLimits limits;
        // 1 << 22 is 4194304 seeds, a bound that makes a failing search end; the wish has to be
        // met within it.
        limits.seeds = 1 << 22;
        const std::optional<Found> f = searchSeeds(wish, limits);
        QVERIFY(f);
        // The identified name shortens "Long Sword" to "Sword", so it cannot prove the base. The
        // base index 120 below does that.
        QCOMPARE(name(*f), std::string("King's Sword of the heavens"));
        // 0x11E is 0x100 + 30: the level of the wish sits in the low bits.
        QCOMPARE(f->packed.createInfo, 0x11E);
        QCOMPARE(f->packed.baseIndex, 120);
        const Verdict v = verifyRecord(encodeRecord(f->made.item, Game::Diablo), Diablo);
        QVERIFY(v.genuine());

        // The port keeps a unique's place among those eligible with the item.
        const Wish bramble = wanted(wishOf(PortDiablo, Source::UniqueMonster, 30, "Ring", "", "", "bramble"));
        const std::optional<Found> u = searchSeeds(bramble, limits);
        QVERIFY(u);
        QCOMPARE(name(*u), std::string("Bramble"));
        // 4u << 1 is 8: place 4, stored one bit up from the bottom.
        QCOMPARE(u->packed.portFlags, 4u << 1);
        QVERIFY(verifyRecord(encodeRecord(u->made.item, Game::Diablo), PortDiablo).genuine());
    }

    // From seed 122724 a level-30 monster drops the unique Inferno, not a
    // plain or magic long sword: under either rules no such wish takes the
    // seed (the original game would rebuild Inferno from it, and the port
    // drops Inferno too).
    void seedOfADroppedUniqueMakesNoOtherItem_data()
    {
        QTest::addColumn<Rules>("rules");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("port, prefix and suffix") << PortDiablo << QStringList{"King's", "of the heavens"};
        QTest::newRow("port, plain") << PortDiablo << QStringList{"", ""};
        QTest::newRow("original, plain") << Diablo << QStringList{"", ""};
    }
    void seedOfADroppedUniqueMakesNoOtherItem()
    {
        QFETCH(Rules, rules);
        QFETCH(QStringList, names);
        const Wish wish = wanted(wishFromNames(rules, Source::Dungeon, 30, "Long Sword", names[0].toStdString(),
                                               names[1].toStdString(), "", false));
        QVERIFY(!trySeed(wish, 122724));
        // Scans just this one seed with the filter off, so the generator itself has to turn it
        // down.
        QCOMPARE(scanSeeds(wish, 122724, 1, false).matches, 0u);
        // The counter-check: the same seed does fulfil a wish for Inferno, so the refusals above
        // are about the item and not about the seed as such.
        const Wish inferno = wanted(wishFromNames(rules, Source::Dungeon, 30, "Long Sword", "", "", "Inferno", false));
        QVERIFY(trySeed(inferno, 122724));
    }

    // A search the port makes from just before such a seed finds an item
    // the original game rebuilds as it is.
    void portItemsVerifyUnderTheOriginalRules()
    {
        const Wish wish = wanted(wishOf(PortDiablo, Source::Dungeon, 30, "long sword", "king's", "of the heavens"));
        SearchLimits limits;
        // Starts 3938 seeds below 122724, so a search that wrongly took that seed would soon come
        // upon it.
        limits.firstSeed = 118786;
        limits.seeds = 1 << 22;
        const std::optional<Found> f = searchSeeds(wish, limits);
        QVERIFY(f);
        QVERIFY(f->packed.seed != 122724);
        // The item was made under port rules but is judged under the original engine's, which is
        // the point of this test.
        const Verdict v = verifyRecord(encodeRecord(f->made.item, Game::Diablo), Diablo);
        QVERIFY2(v.genuine(), qPrintable(QStringLiteral("seed %1").arg(f->packed.seed)));
    }

    // The first seed does not depend on how many threads search.
    void firstSeedIsTheLowest()
    {
        const Wish wish = wanted(wishOf(Diablo, Source::Premium, 20, "Long Sword", "", "of accuracy"));
        SearchLimits one, two;
        one.threads = 1;
        two.threads = 2;
        one.firstSeed = two.firstSeed = 1000;
        // With two threads a later match may be met before an earlier one; the search still has to
        // return the lower seed.
        const std::optional<Found> a = searchSeeds(wish, one), b = searchSeeds(wish, two);
        QVERIFY(a && b);
        QCOMPARE(a->packed.seed, b->packed.seed);
        QVERIFY(a->packed.seed >= 1000);
        // Covers the seeds from 1000 up to but not including the one found. For a result of 1500
        // that is 500 seeds, 1000 to 1499, and none may match.
        QVERIFY(scanSeeds(wish, 1000, a->packed.seed - 1000).matches == 0);
    }

    // The best search keeps going for better rolls and stops at the best.
    void bestRolls()
    {
        const Wish first = wanted(wishOf(Diablo, Source::Dungeon, 30, "long sword", "king's", "of the heavens"));
        // The same wish as above except for the last argument, which asks for the best rolls
        // instead of the first match.
        const Wish best = wanted(wishOf(Diablo, Source::Dungeon, 30, "long sword", "king's", "of the heavens", "", true));
        SearchLimits limits;
        limits.seeds = 1 << 22;
        const std::optional<Found> a = searchSeeds(first, limits), b = searchSeeds(best, limits);
        QVERIFY(a && b);
        QVERIFY(b->score >= a->score);
        // Each of the two rolls adds at most 1.0, so 2.0 is the highest score this wish can reach.
        QCOMPARE(b->score, 2.0); // both rolls at the top of their ranges
    }

    // The cancel flag is set before the search begins, so it must come back with nothing.
    // foundItemsVerify finds an item for this same wish, so the wish itself is not what stands in
    // the way.
    void stopped()
    {
        const Wish wish = wanted(wishOf(Diablo, Source::Dungeon, 30, "long sword", "king's", "of the heavens"));
        SearchControl control;
        control.cancel = true;
        QVERIFY(!searchSeeds(wish, SearchLimits{}, &control));
    }
};

// Supplies a main without a GUI application, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestSeedSearch)
#include "tst_seedsearch.moc"
