/*
 * Draws item pictures and spell icons from the game's own data, falling back to the program's
 * library when the data is unwanted, not found or cannot give a picture. GamePictures remembers
 * the chosen folder, opens the data on first need and holds it until forget() drops it.
 * wireGamePictures installs editor hooks that take the code and the game from the editor, fetch
 * through fromGame, which records or clears the problem of that kind, and fit the result to its
 * box. The hooks hold references to the editor and the GamePictures object, so both must outlive
 * them.
 */
#include "app/GamePictures.h"

#include "app/PicturePreview.h"
#include "text/Numbers.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace vandrel::app {

namespace {

const QString FolderKey = QStringLiteral("Folder");
const QString WantedKey = QStringLiteral("UseGamePictures");

std::filesystem::path toPath(const QString& folder) { return std::filesystem::path(QFile::encodeName(folder).toStdString()); }

// The same code the library's preview shows: out of range is the first.
int codeOf(const ListField& list, int highest)
{
    const double v = text::roundHalfEven(text::valueOf(list.text()));
    // The range is tested while the value is still a double, since casting one too large for int
    // is undefined. With highest 51, a text of 51.5 rounds to 52 and so gives 0.
    return v < 0 || v > highest ? 0 : static_cast<int>(v);
}

std::optional<Picture> fromGame(GamePictures& pictures, GamePictures::Kind kind,
                                const std::function<gamedata::GamePicture(gamedata::GameData&)>& get)
{
    gamedata::GameData* data = pictures.data();
    if (!data) {
        // Not wanted or not found: the library serves, nothing is wrong.
        pictures.setProblem(kind, QString());
        return std::nullopt;
    }
    auto picture = get(*data);
    if (auto* error = std::get_if<std::string>(&picture)) {
        pictures.setProblem(kind, QString::fromStdString(*error));
        return std::nullopt;
    }
    pictures.setProblem(kind, QString());
    return std::move(std::get<Picture>(picture));
}

// Premultiplied, so undrawn pixels lend no colour to their neighbours.
Picture scaledDown(const Picture& in, int width, int height)
{
    constexpr int Samples = 4;
    Picture out{width, height, std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height), 0)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::array<std::uint32_t, 4> sum{};
            for (int sy = 0; sy < Samples; ++sy)
                for (int sx = 0; sx < Samples; ++sx) {
                    // Takes 16 evenly spread samples for an output pixel. Going from 56 to 28
                    // wide, x = 1 reads columns 2, 2, 3 and 3; the quotient stays below in.width,
                    // so no sample falls outside the picture.
                    const int ix = (x * Samples + sx) * in.width / (width * Samples);
                    const int iy = (y * Samples + sy) * in.height / (height * Samples);
                    const std::uint32_t p = in.argb[std::size_t(iy) * std::size_t(in.width) + std::size_t(ix)];
                    const std::uint32_t a = p >> 24;
                    sum[0] += a;
                    sum[1] += (p >> 16 & 0xFF) * a / 255;
                    sum[2] += (p >> 8 & 0xFF) * a / 255;
                    sum[3] += (p & 0xFF) * a / 255;
                }
            // Alpha is the average over the samples, but colour is divided by the summed alpha.
            // One opaque sample of red 200 among 16 gives alpha 15 and still red 200. Leaving at
            // zero also keeps the division below from dividing by zero.
            const std::uint32_t a = sum[0] / (Samples * Samples);
            if (a == 0)
                continue;
            const auto channel = [&](int i) { return std::min<std::uint32_t>(255, sum[std::size_t(i)] * 255 / sum[0]); };
            out.argb[std::size_t(y) * std::size_t(width) + std::size_t(x)] = a << 24 | channel(1) << 16 | channel(2) << 8 | channel(3);
        }
    return out;
}

// Each box on its own: an item picture from the game stays while the spell
// icon falls back to the library, or to the notice where there is none.
void showArea(Editor& ed, PictureBox& box, bool gamePicture)
{
    const bool image = gamePicture || ed.s.GraphicDllFound;
    ed.f.GraphicText[&box == &ed.f.GraphicImage ? 0 : 1].setVisible(!image);
    box.setVisible(image);
}

} // namespace

QString GamePictures::problem() const
{
    // One reason shared by both kinds is told once. Two empty problems are equal as well, so the
    // case without any problem ends here with an empty text.
    if (m_itemProblem == m_spellProblem)
        return m_itemProblem.isEmpty() ? QString() : QStringLiteral("The game's pictures cannot be shown: %1").arg(m_itemProblem);
    QStringList parts;
    if (!m_itemProblem.isEmpty())
        parts << QStringLiteral("The game's item pictures cannot be shown: %1").arg(m_itemProblem);
    if (!m_spellProblem.isEmpty())
        parts << QStringLiteral("The game's spell icons cannot be shown: %1").arg(m_spellProblem);
    return parts.join(QStringLiteral("; "));
}

GamePictures::GamePictures(SettingsStore* settings, gamedata::Environment env) : m_settings(settings), m_env(std::move(env))
{
    if (!m_settings)
        return;
    // A stored but empty folder counts as no choice, which leaves folder() to search the usual
    // places.
    if (auto folder = m_settings->value(FolderKey); folder && !folder->isEmpty())
        m_chosen = *folder;
    if (auto wanted = m_settings->value(WantedKey))
        m_wanted = *wanted != QLatin1String("0");
}

// Clears the search result and the opened data together, so the next request starts from the
// current folder. Whoever still holds a pointer from shared() keeps the old data alive.
void GamePictures::forget()
{
    m_searched = false;
    m_folder.reset();
    m_data.reset();
}

void GamePictures::chooseFolder(const QString& folder)
{
    useFolderForThisRun(folder);
    if (m_settings)
        m_settings->setValue(FolderKey, folder);
}

void GamePictures::useFolderForThisRun(const QString& folder)
{
    m_chosen = folder;
    forget();
}

void GamePictures::setWanted(bool wanted)
{
    // The opened data is kept when pictures are switched off; shared() merely stops handing it
    // out, so switching them on again need not reopen it.
    m_wanted = wanted;
    if (m_settings)
        m_settings->setValue(WantedKey, wanted ? QStringLiteral("1") : QStringLiteral("0"));
}

std::optional<std::filesystem::path> GamePictures::folder()
{
    if (!m_searched) {
        // Set before the search and whatever it finds, so a missing folder is not searched for
        // again at each picture, until forget() is called.
        m_searched = true;
        m_folder = m_chosen ? std::optional(toPath(*m_chosen)) : gamedata::findUsualGameDataFolder(m_env);
    }
    return m_folder;
}

std::shared_ptr<gamedata::GameData> GamePictures::shared()
{
    if (!m_wanted)
        return nullptr;
    if (!m_data) {
        const auto where = folder();
        if (!where)
            return nullptr;
        m_data = std::make_shared<gamedata::GameData>(*where);
    }
    return m_data;
}

// Centres the picture on a transparent box and shrinks it first if it is too large; a smaller one
// is never enlarged. A picture of 56 by 112 in a box of 56 by 84 has scale 0.75, becomes 42 by 84
// and gets a left margin of 7.
Picture fitIntoBox(const Picture& picture, int width, int height)
{
    if (picture.isNull())
        return {};
    if (picture.width > width || picture.height > height) {
        // Keep the shape: the longer side decides.
        const double scale = std::min(double(width) / picture.width, double(height) / picture.height);
        // Rounding could take a very thin picture to nothing: 1 by 200 in a box of 50 by 50 gives
        // a width of 0, raised to 1 here.
        const int w = std::max(1, int(picture.width * scale + 0.5));
        const int h = std::max(1, int(picture.height * scale + 0.5));
        // The size is capped to the box, so the second call takes the copying path and the
        // recursion ends there.
        return fitIntoBox(scaledDown(picture, std::min(w, width), std::min(h, height)), width, height);
    }
    Picture out{width, height, std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height), 0)};
    const int left = (width - picture.width) / 2;
    const int top = (height - picture.height) / 2;
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(picture.argb.begin() + std::ptrdiff_t(y) * picture.width, picture.width,
                    out.argb.begin() + std::ptrdiff_t(top + y) * width + left);
    return out;
}

Picture trimmed(const Picture& picture, std::uint32_t background)
{
    if (picture.isNull())
        return {};
    const auto isBackground = [&](int x, int y) {
        const std::uint32_t p = picture.argb[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)];
        // With a transparent background the colour bits of a pixel are ignored and its alpha alone
        // decides; otherwise the whole value must match.
        return (background >> 24) == 0 ? (p >> 24) == 0 : p == background;
    };
    const auto rowEmpty = [&](int y, int left, int right) {
        for (int x = left; x < right; ++x)
            if (!isBackground(x, y))
                return false;
        return true;
    };
    const auto columnEmpty = [&](int x, int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            if (!isBackground(x, y))
                return false;
        return true;
    };
    // The bounds are half-open and close in from the edges, rows before columns. A single drawn
    // pixel at x 2, y 1 in a 4 by 4 picture leaves top 1, bottom 2, left 2 and right 3, a result
    // of 1 by 1.
    int top = 0, bottom = picture.height, left = 0, right = picture.width;
    while (top < bottom && rowEmpty(top, left, right))
        ++top;
    while (bottom > top && rowEmpty(bottom - 1, left, right))
        --bottom;
    // A picture of nothing but background ends here. Past this point some row holds a drawn pixel,
    // so the column loops stop before the width reaches zero.
    if (top == bottom)
        return {};
    while (left < right && columnEmpty(left, top, bottom))
        ++left;
    while (right > left && columnEmpty(right - 1, top, bottom))
        --right;
    Picture out{right - left, bottom - top, {}};
    out.argb.reserve(std::size_t(out.width) * std::size_t(out.height));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            out.argb.push_back(picture.argb[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)]);
    return out;
}

std::optional<Picture> gameGraphicPicture(Editor& ed, GamePictures& pictures, Game game)
{
    const int code = codeOf(ed.f.Graphic, 226);
    return fromGame(pictures, GamePictures::Kind::Item, [&](gamedata::GameData& d) { return d.itemPicture(game, code); });
}

std::optional<Picture> gameSpellPicture(Editor& ed, GamePictures& pictures, Game game)
{
    const int code = codeOf(ed.f.SpellName, 51);
    return fromGame(pictures, GamePictures::Kind::Spell, [&](gamedata::GameData& d) { return d.spellIcon(game, code); });
}

// Unlike fromGame, a failure here is not recorded as a problem; the library's picture takes its
// place, and the result is not fitted to a box.
Picture cellItemPicture(Editor& ed, GamePictures& pictures, Game game, int graphic)
{
    if (gamedata::GameData* d = pictures.data()) {
        auto picture = d->itemPicture(game, graphic);
        if (auto* p = std::get_if<Picture>(&picture))
            return std::move(*p);
    }
    return libraryGraphicPicture(ed, graphic);
}

void wireGamePictures(Editor& ed, GamePictures& pictures, std::function<void(const QString&)> onProblem)
{
    using Get = std::optional<Picture> (*)(Editor&, GamePictures&, Game);
    const auto preview = [&ed, &pictures, onProblem](Get get, PictureBox& box, int width, int height, void (*library)(Editor&)) {
        const bool item = &box == &ed.f.GraphicImage;
        if (pictures.pending && pictures.data()) {
            // The archives are being read; the picture follows when they are.
            showArea(ed, box, true);
            box.setPicture({});
            // The item box turns this on while waiting; the spell box leaves it as it was.
            pictures.showing = pictures.showing || item;
            return;
        }
        // Taken before the fetch, because fetching changes the recorded problem and the comparison
        // below needs the old text.
        const QString before = pictures.problem();
        std::optional<Picture> picture;
        if (!item && codeOf(ed.f.SpellName, 51) == 0 && pictures.data()) {
            // An item without a spell needs no icon, and no word about icons.
            pictures.setProblem(GamePictures::Kind::Spell, QString());
            // An empty picture is still a value, so the box is cleared and the library is not
            // asked for an icon.
            picture = Picture{};
        } else {
            picture = get(ed, pictures, ed.s.ItemGame);
        }
        // Told once when a problem appears, and again when it is gone.
        if (onProblem && pictures.problem() != before)
            onProblem(pictures.problem());
        if (item)
            pictures.showing = picture.has_value();
        showArea(ed, box, picture.has_value());
        if (picture)
            box.setPicture(fitIntoBox(*picture, width, height));
        else
            library(ed);
    };
    ed.hooks.Show_GraphicPicture = [preview, &ed] {
        preview(gameGraphicPicture, ed.f.GraphicImage, ItemBoxWidth, ItemBoxHeight, Show_GraphicPicture);
    };
    ed.hooks.Show_SpellPicture = [preview, &ed] {
        preview(gameSpellPicture, ed.f.SpellGraphic, SpellBoxSide, SpellBoxSide, Show_SpellPicture);
    };
    // The saved game's list draws its items from the same source as the boxes.
    ed.hooks.Graphic_Picture = [&ed, &pictures](int code, Game game) {
        // The list uses the game's data only while the item box does. A code the game cannot draw
        // falls through to the library without touching the recorded problem.
        if (pictures.showing && pictures.data()) {
            auto picture = pictures.data()->itemPicture(game, code);
            if (const auto* p = std::get_if<Picture>(&picture))
                return fitIntoBox(*p, ItemBoxWidth, ItemBoxHeight);
        }
        return libraryGraphicPicture(ed, code);
    };
    // The two games draw some codes differently.
    ed.itemGameListeners.push_back([&ed, &pictures] {
        if (pictures.data())
            refreshPictures(ed);
    });
}

void refreshPictures(Editor& ed)
{
    Editor::call(ed.hooks.Show_GraphicPicture);
    Editor::call(ed.hooks.Show_SpellPicture);
}

} // namespace vandrel::app
