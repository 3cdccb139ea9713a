// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * status_line_accessible.cpp - the status line for a screen reader (see
 * status_line_accessible.h).
 *
 * Qt 6.4 has no announcement event (QAccessibleAnnouncementEvent came with
 * 6.8) and no live-region attribute, and its AT-SPI bridge passes an Alert
 * event on to no one.  What it does pass on is a change of an object's name
 * (object:property-change:accessible-name).  So the line is a label (role
 * StaticText) whose name is everything it says: a reader's "read the status
 * bar" command reads it, and each new report changes the name, which Qt
 * sends as NameChanged.  Only the points count: the cursor's place, which
 * follows the mouse, would make it chatter.
 */
#include "status_line_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "status_line.h"

namespace {

const QLatin1String kSilentName("Status line");

/* The "more" link: a link, named by its words without the ellipsis, that
 * a reader can press. */
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(LinkButton *link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return link()->text().remove('&').remove(QChar(0x2026)).trimmed();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString &name) override
    {
        if (name == pressAction())
            link()->click();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    LinkButton *link() const { return static_cast<LinkButton *>(widget()); }
};

QAccessibleInterface *statusFactory(const QString &key, QObject *object)
{
    if (key == QLatin1String("QWidget")) {
        if (auto *line = dynamic_cast<StatusLine *>(object))
            return new QAccessibleWidget(line, QAccessible::StaticText);
    } else if (key == QLatin1String("QAbstractButton")) {
        if (auto *link = dynamic_cast<LinkButton *>(object))
            return new LinkAccessible(link);
    }
    return nullptr;
}

}  // namespace

void attachStatusAccessibility()
{
    static const bool installed = (QAccessible::installFactory(statusFactory), true);
    (void)installed;
}

void tellStatus(StatusLine *line, const QString &whole)
{
    const QString name = whole.isEmpty() ? QString(kSilentName) : whole;
    if (line->accessibleName() == name)
        return;  // a new layout of the same words is no news
    line->setAccessibleName(name);  // Qt tells NameChanged
    if (line->accessibleDescription() != kSilentName)
        line->setAccessibleDescription(kSilentName);
}
