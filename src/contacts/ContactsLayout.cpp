#include "contacts/ContactsLayout.h"

namespace ContactsLayout {

namespace {

// The top bar's buttons as they stand, from the left.
const int kButtonChain[] = {0, 2, 3, 1, 5};

const char* const kBottomChain[] = {"ZazedTBButton2", "ZazedTBSeparator1", "ctbOrdenar", "ZazedTBSeparator2",
                                    "ctbpesquisa",    "ctbimprime",        "ctbAjuda",   "Separator3",
                                    "ctbBio"};

Box* box(Boxes& boxes, const QString& key)
{
    auto it = boxes.find(key);
    return it == boxes.end() ? nullptr : &it.value();
}

// b's left right after a.
void after(Boxes& boxes, const QString& a, const QString& b)
{
    Box* first = box(boxes, a);
    Box* next = box(boxes, b);
    if (first && next)
        next->left = first->left + first->width;
}

} // namespace

QString buttonKey(int index)
{
    return QStringLiteral("button1(%1)").arg(index);
}

QStringList controls()
{
    QStringList names;
    for (int i : kButtonChain)
        names << buttonKey(i);
    for (const char* n : kBottomChain)
        names << QLatin1String(n);
    names << QStringLiteral("ctbBar") << QStringLiteral("Image2") << QStringLiteral("Option4")
          << QStringLiteral("Option5") << QStringLiteral("Frame1") << QStringLiteral("Frame2")
          << QStringLiteral("ctbBar2") << QStringLiteral("ctbfechar") << QStringLiteral("cmdFechar")
          << QStringLiteral("pictAstros") << QStringLiteral("Lblidade") << QStringLiteral("Picture4")
          << QStringLiteral("Label15") << QStringLiteral("Label2");
    return names;
}

void arrange(Boxes& boxes)
{
    const Box* bar = box(boxes, QStringLiteral("ctbBar"));
    const Box* bar2 = box(boxes, QStringLiteral("ctbBar2"));

    if (bar) {
        const float h = bar->height / 1.104f;
        const float g = bar->height - h;
        // 1, 2: the buttons' height, then each after the one before it.
        for (int i : kButtonChain)
            if (Box* b = box(boxes, buttonKey(i)))
                b->height = h;
        for (size_t i = 1; i < std::size(kButtonChain); ++i)
            after(boxes, buttonKey(kButtonChain[i - 1]), buttonKey(kButtonChain[i]));
        // 3: the credits picture, a square at the right with a margin g.
        if (Box* image = box(boxes, QStringLiteral("Image2"))) {
            image->width = h;
            image->height = h;
            image->left = bar->width - (g + image->width);
        }
    }

    // 4: the fax switch below the telephone switch; the switches right of the phone frame.
    if (Box* tel = box(boxes, QStringLiteral("Option4")))
        if (Box* fax = box(boxes, QStringLiteral("Option5")))
            fax->top = tel->top + tel->height;
    after(boxes, QStringLiteral("Frame1"), QStringLiteral("Frame2"));

    // 5: the bottom bar from the maker button on.
    for (size_t i = 1; i < std::size(kBottomChain); ++i)
        after(boxes, QLatin1String(kBottomChain[i - 1]), QLatin1String(kBottomChain[i]));
    if (Box* search = box(boxes, QStringLiteral("ctbpesquisa")))
        if (Box* close = box(boxes, QStringLiteral("ctbfechar")))
            close->left = search->left;

    // 6, 7: from the right edge leftwards.
    if (bar2) {
        const float g2 = bar2->height - bar2->height / 1.104f;
        const float g3 = bar2->height - bar2->height / 1.01f;
        Box* close = box(boxes, QStringLiteral("cmdFechar"));
        Box* sign = box(boxes, QStringLiteral("pictAstros"));
        Box* age = box(boxes, QStringLiteral("Lblidade"));
        Box* picture = box(boxes, QStringLiteral("Picture4"));
        if (close)
            close->left = bar2->width - (g2 + close->width);
        if (close && sign)
            sign->left = close->left - sign->width - g2;
        if (sign && age)
            age->left = sign->left - age->width - g3;
        if (age && picture)
            picture->left = age->left - picture->width - g3;
    }

    // 8: the ICQ number right after its caption.
    after(boxes, QStringLiteral("Label15"), QStringLiteral("Label2"));
}

}
