// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * panel_file.cpp - reads one panel out of a panel file (Lumetra2.uir).
 *
 * A panel file is a JSON document:
 *
 *   { "panels": [ { "resource": 1, "title": "...", "callback": "Panel_Proc",
 *                   "size": [900, 600], "dialog": false, "defaultButton": 43,
 *                   "menuBar": [ { "text": "&File", "items": [
 *                       { "id": 1, "text": "&Open...", "shortcut": "Open", "callback": "mnuOpen" },
 *                       { "separator": true } ] } ],
 *                   "controls": [ { "id": 2, "kind": "graph", "row": 0, "col": 0,
 *                                   "colspan": 1, "rowspan": 1, "text": "...",
 *                                   "callback": "...", "items": "plotStyles",
 *                                   "pictures": "plotStyle", "pictureColour": 42 } ] } ],
 *     "itemLists": { "plotStyles": [ "Thin line", ... ] } }
 *
 * Kinds: graph, checkbox, ring, color, button, label, status.  A graph's
 * "text" is the hint it shows while it has no traces; a status control is
 * the main window's status line (its grid place is used on a dialog).  A
 * ring's "items" is an array (of texts, item i having the value i, or of
 * {"text", "value"}) or the name of a shared list in "itemLists".  A ring may
 * show a picture beside each item: "pictures" says what its values are codes
 * of (plotStyle, pointStyle, lineStyle), "pictureColour" names the colour
 * control of the same panel whose colour the pictures take.  A shortcut is a
 * standard key's name (Open, Quit, Close, Save) or a key text such as
 * "Ctrl+Shift+E".  Menu item ids default to their position in the bar, from
 * 1.  Keys not named here are ignored, so a file may carry an "about" text for
 * its reader.
 *
 * Everything is checked before any widget is made; the first fault found is
 * the reason returned.  Start at readPanelFile.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <climits>
#include <set>

#include "panel_file_p.h"

namespace {

struct KindName {
    const char *name;
    ControlKind kind;
};

struct PictureName {
    const char *name;
    PictureKind kind;
};

const PictureName kPictures[] = {
    {"plotStyle", PictureKind::PlotStyle}, {"pointStyle", PictureKind::PointStyle},
    {"lineStyle", PictureKind::LineStyle},
};

const KindName kKinds[] = {
    {"graph", ControlKind::Graph}, {"checkbox", ControlKind::CheckBox},
    {"ring", ControlKind::Ring},   {"color", ControlKind::Color},
    {"button", ControlKind::Button}, {"label", ControlKind::Label},
    {"status", ControlKind::Status},
};

/* Some platforms bind no key to a standard action (offscreen has no Quit):
 * the fallback keeps the shortcut the same everywhere. */
struct StandardKeyName {
    const char *name;
    QKeySequence::StandardKey key;
    const char *fallback;
};

const StandardKeyName kStandardKeys[] = {
    {"Open", QKeySequence::Open, "Ctrl+O"}, {"Quit", QKeySequence::Quit, "Ctrl+Q"},
    {"Close", QKeySequence::Close, "Ctrl+W"}, {"Save", QKeySequence::Save, "Ctrl+S"},
};

QKeySequence shortcutOf(const QString &text)
{
    for (const StandardKeyName &k : kStandardKeys) {
        if (text != QLatin1String(k.name))
            continue;
        const QList<QKeySequence> bound = QKeySequence::keyBindings(k.key);
        return bound.isEmpty() ? QKeySequence(QString::fromLatin1(k.fallback)) : bound.first();
    }
    return QKeySequence::fromString(text, QKeySequence::PortableText);
}

/* 1-based line of a byte offset, for a parse error a person can find. */
int lineOfOffset(const QByteArray &bytes, int offset)
{
    return int(bytes.left(offset).count('\n')) + 1;
}

/* Reads the JSON of one panel; every check returns false through fail(),
 * which keeps the reason with the place it was found at. */
class PanelReader {
public:
    explicit PanelReader(const CallbackEntry *table) : table_(table) {}

    bool read(const QJsonObject &top, int resource, PanelDescription *out);
    QString why;

private:
    bool fail(const QString &reason);
    bool readInt(const QJsonObject &o, const char *key, int *out, int fallback, bool required);
    bool readText(const QJsonObject &o, const char *key, QString *out);
    const CallbackEntry *lookUp(const QString &name);
    template <typename Ptr>
    bool bind(const QJsonObject &o, Ptr CallbackEntry::*slot, const char *what, Ptr *out);

    bool readPanel(const QJsonObject &o, PanelDescription *out);
    bool readMenuBar(const QJsonArray &menus, PanelDescription *out);
    bool readMenuItem(const QJsonObject &o, int position, MenuItemDescription *out);
    bool readControls(const QJsonArray &controls, PanelDescription *out);
    bool readControl(const QJsonObject &o, ControlDescription *out);
    bool readKind(const QJsonObject &o, ControlKind *out);
    bool readItems(const QJsonObject &o, QList<RingItem> *out);
    bool readItemArray(const QJsonArray &items, QList<RingItem> *out);
    bool readPictures(const QJsonObject &o, ControlDescription *out);
    bool checkPictureColours(const PanelDescription &panel);
    bool checkDefaultButton(const PanelDescription &panel);

    const CallbackEntry *table_;
    QJsonObject itemLists_;
    QString where_;  /* "panel 2, control 5" while reading that control */
};

bool PanelReader::fail(const QString &reason)
{
    why = where_.isEmpty() ? reason : where_ + ": " + reason;
    return false;
}

bool PanelReader::readInt(const QJsonObject &o, const char *key, int *out, int fallback,
                          bool required)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) {
        *out = fallback;
        return !required || fail(QStringLiteral("no \"%1\"").arg(key));
    }
    const double d = v.toDouble(NAN);
    if (!v.isDouble() || std::trunc(d) != d || d < INT_MIN || d > INT_MAX)
        return fail(QStringLiteral("\"%1\" is not a whole number").arg(key));
    *out = int(d);
    return true;
}

bool PanelReader::readText(const QJsonObject &o, const char *key, QString *out)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return true;
    if (!v.isString())
        return fail(QStringLiteral("\"%1\" is not a text").arg(key));
    *out = v.toString();
    return true;
}

const CallbackEntry *PanelReader::lookUp(const QString &name)
{
    for (const CallbackEntry *e = table_; e && e->name; ++e)
        if (name == QLatin1String(e->name))
            return e;
    return nullptr;
}

/* Binds the callback named by o["callback"], which must be of the kind that
 * `slot` holds; no "callback" leaves *out null. */
template <typename Ptr>
bool PanelReader::bind(const QJsonObject &o, Ptr CallbackEntry::*slot, const char *what, Ptr *out)
{
    QString name;
    *out = nullptr;
    if (!readText(o, "callback", &name))
        return false;
    if (name.isEmpty())
        return true;
    const CallbackEntry *e = lookUp(name);
    if (!e)
        return fail(QStringLiteral("callback \"%1\" is not one of the program's callbacks").arg(name));
    if (!(e->*slot))
        return fail(QStringLiteral("callback \"%1\" is not a %2 callback").arg(name, what));
    *out = e->*slot;
    return true;
}

bool PanelReader::read(const QJsonObject &top, int resource, PanelDescription *out)
{
    const QJsonValue panels = top.value("panels");
    if (!panels.isArray())
        return fail("no \"panels\" list");
    const QJsonValue lists = top.value("itemLists");
    if (!lists.isUndefined() && !lists.isObject())
        return fail("\"itemLists\" is not an object");
    itemLists_ = lists.toObject();
    QStringList found;
    for (const QJsonValue &p : panels.toArray()) {
        const QJsonObject o = p.toObject();
        int r = 0;
        if (!p.isObject() || !readInt(o, "resource", &r, 0, true))
            return fail("a panel without a \"resource\" number");
        if (r == resource)
            return readPanel(o, out);
        found << QString::number(r);
    }
    return fail(QStringLiteral("no panel with resource number %1 (the file has: %2)")
                    .arg(resource).arg(found.isEmpty() ? "none" : found.join(", ")));
}

bool PanelReader::readPanel(const QJsonObject &o, PanelDescription *out)
{
    *out = PanelDescription{};
    readInt(o, "resource", &out->resource, 0, true);
    where_ = QStringLiteral("panel %1").arg(out->resource);
    const QJsonArray size = o.value("size").toArray();
    if (o.contains("size") && (size.size() != 2 || size[0].toInt(-1) < 0 || size[1].toInt(-1) < 0))
        return fail("\"size\" is not [width, height]");
    out->width = size.isEmpty() ? 0 : size[0].toInt();
    out->height = size.isEmpty() ? 0 : size[1].toInt();
    if (o.contains("dialog") && !o.value("dialog").isBool())
        return fail("\"dialog\" is not true or false");
    out->dialog = o.value("dialog").toBool();
    if (!readText(o, "title", &out->title) || !bind(o, &CallbackEntry::panel, "panel", &out->callback)
        || !readInt(o, "defaultButton", &out->defaultButton, 0, false))
        return false;
    if (o.contains("menuBar") && !o.value("menuBar").isArray())
        return fail("\"menuBar\" is not a list of menus");
    if (o.contains("controls") && !o.value("controls").isArray())
        return fail("\"controls\" is not a list");
    return readMenuBar(o.value("menuBar").toArray(), out)
        && readControls(o.value("controls").toArray(), out) && checkDefaultButton(*out)
        && checkPictureColours(*out);
}

bool PanelReader::readMenuBar(const QJsonArray &menus, PanelDescription *out)
{
    const QString panelWhere = where_;
    int position = 0;
    for (const QJsonValue &m : menus) {
        MenuDescription menu;
        where_ = panelWhere + QStringLiteral(", menu %1").arg(out->menus.size() + 1);
        if (!m.isObject() || !readText(m.toObject(), "text", &menu.text) || menu.text.isEmpty())
            return fail("a menu needs a \"text\"");
        if (!m.toObject().value("items").isArray())
            return fail("a menu needs a list of \"items\"");
        for (const QJsonValue &i : m.toObject().value("items").toArray()) {
            MenuItemDescription item;
            if (!readMenuItem(i.toObject(), ++position, &item))
                return false;
            menu.items << item;
        }
        out->menus << menu;
    }
    where_ = panelWhere;
    return true;
}

bool PanelReader::readMenuItem(const QJsonObject &o, int position, MenuItemDescription *out)
{
    *out = MenuItemDescription{};
    out->separator = o.value("separator").toBool();
    if (out->separator)
        return true;
    if (!readInt(o, "id", &out->id, position, false) || !readText(o, "text", &out->text))
        return false;
    if (out->text.isEmpty())
        return fail("a menu item needs a \"text\"");
    QString shortcut;
    if (!readText(o, "shortcut", &shortcut))
        return false;
    out->shortcut = shortcutOf(shortcut);
    if (out->shortcut.isEmpty() != shortcut.isEmpty() || out->shortcut[0].key() == Qt::Key_unknown)
        return fail(QStringLiteral("\"%1\" is no shortcut").arg(shortcut));
    return bind(o, &CallbackEntry::menu, "menu item", &out->callback);
}

bool PanelReader::readControls(const QJsonArray &controls, PanelDescription *out)
{
    const QString panelWhere = where_;
    std::set<int> ids;
    for (const QJsonValue &c : controls) {
        where_ = panelWhere + QStringLiteral(", control number %1 in the list").arg(out->controls.size() + 1);
        ControlDescription control;
        if (!c.isObject())
            return fail("a control is not an object");
        if (!readInt(c.toObject(), "id", &control.id, 0, true))
            return false;
        if (control.id <= 0)
            return fail("\"id\" is not a positive number");
        where_ = panelWhere + QStringLiteral(", control %1").arg(control.id);
        if (!ids.insert(control.id).second)
            return fail("a second control with this id");
        if (!readControl(c.toObject(), &control))
            return false;
        out->controls << control;
    }
    where_ = panelWhere;
    return true;
}

bool PanelReader::readControl(const QJsonObject &o, ControlDescription *out)
{
    if (!readKind(o, &out->kind) || !readText(o, "text", &out->text)
        || !readInt(o, "row", &out->row, 0, false) || !readInt(o, "col", &out->col, 0, false)
        || !readInt(o, "rowspan", &out->rowSpan, 1, false)
        || !readInt(o, "colspan", &out->colSpan, 1, false))
        return false;
    if (out->row < 0 || out->col < 0 || out->rowSpan < 1 || out->colSpan < 1)
        return fail("a grid position below 0 or a span below 1");
    if (out->kind == ControlKind::Ring && (!readItems(o, &out->items) || !readPictures(o, out)))
        return false;
    return bind(o, &CallbackEntry::control, "control", &out->callback);
}

bool PanelReader::readKind(const QJsonObject &o, ControlKind *out)
{
    QString kind;
    if (!readText(o, "kind", &kind))
        return false;
    for (const KindName &k : kKinds)
        if (kind == QLatin1String(k.name)) {
            *out = k.kind;
            return true;
        }
    return fail(kind.isEmpty() ? QStringLiteral("no \"kind\"")
                               : QStringLiteral("unknown kind \"%1\"").arg(kind));
}

bool PanelReader::readItems(const QJsonObject &o, QList<RingItem> *out)
{
    const QJsonValue items = o.value("items");
    if (items.isString()) {
        const QJsonValue list = itemLists_.value(items.toString());
        if (!list.isArray())
            return fail(QStringLiteral("no item list \"%1\" in \"itemLists\"").arg(items.toString()));
        return readItemArray(list.toArray(), out);
    }
    if (!items.isArray())
        return fail("a ring needs \"items\"");
    return readItemArray(items.toArray(), out);
}

bool PanelReader::readItemArray(const QJsonArray &items, QList<RingItem> *out)
{
    for (const QJsonValue &v : items) {
        RingItem item{v.toString(), int(out->size())};
        if (v.isObject()) {
            if (!readText(v.toObject(), "text", &item.text)
                || !readInt(v.toObject(), "value", &item.value, item.value, false))
                return false;
        } else if (!v.isString()) {
            return fail("a ring item is neither a text nor {\"text\", \"value\"}");
        }
        out->append(item);
    }
    return !out->isEmpty() || fail("a ring without items");
}

bool PanelReader::readPictures(const QJsonObject &o, ControlDescription *out)
{
    out->pictures = PictureKind::None;
    QString name;
    if (!readText(o, "pictures", &name) || !readInt(o, "pictureColour", &out->pictureColour, 0, false))
        return false;
    if (name.isEmpty())
        return true;
    for (const PictureName &p : kPictures)
        if (name == QLatin1String(p.name)) {
            out->pictures = p.kind;
            return true;
        }
    return fail(QStringLiteral("unknown \"pictures\" \"%1\"").arg(name));
}

bool PanelReader::checkPictureColours(const PanelDescription &panel)
{
    for (const ControlDescription &ring : panel.controls) {
        if (ring.pictureColour == 0)
            continue;
        bool found = false;
        for (const ControlDescription &c : panel.controls)
            found = found || (c.id == ring.pictureColour && c.kind == ControlKind::Color);
        if (!found) {
            where_ += QStringLiteral(", control %1").arg(ring.id);
            return fail(QStringLiteral("\"pictureColour\" %1 is not a colour control of the panel")
                            .arg(ring.pictureColour));
        }
    }
    return true;
}

bool PanelReader::checkDefaultButton(const PanelDescription &panel)
{
    if (panel.defaultButton == 0)
        return true;
    for (const ControlDescription &c : panel.controls)
        if (c.id == panel.defaultButton && c.kind == ControlKind::Button)
            return true;
    return fail(QStringLiteral("\"defaultButton\" %1 is not a button of the panel")
                    .arg(panel.defaultButton));
}

}  // namespace

bool readPanelFile(const QString &path, int resource, const CallbackEntry *table,
                   PanelDescription *out, QString *why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = "cannot read it: " + file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *why = "cannot read it: " + file.errorString();
        return false;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (doc.isNull()) {
        *why = QStringLiteral("not valid JSON at line %1: %2")
                   .arg(lineOfOffset(bytes, error.offset)).arg(error.errorString());
        return false;
    }
    if (!doc.isObject()) {
        *why = "not a panel file: the document is not a JSON object";
        return false;
    }
    PanelReader reader(table);
    if (reader.read(doc.object(), resource, out))
        return true;
    *why = reader.why;
    return false;
}
