#pragma once
#include <QMap>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

// A control array: controls addressed by an index (gaps allowed, as the
// launcher's buttons 0, 1, 2, 4 ... have), with one handler per event that
// takes the index. Handlers reach elements added later too.
//
//     button1.add(0, agendar); button1.add(1, salvar);
//     button1.on(&ToolButton::clicked, [this](int i) { Button1_Click(i); });
//     button1(1)->setEnabled(false);
template <class W>
class ControlArray {
public:
    // Each element carries its index in the property "Index".
    void add(int index, W* control)
    {
        control->setProperty("Index", index);
        m_items.insert(index, control);
        for (const auto& connect : m_connectors)
            connect(control, index);
    }

    W* operator()(int index) const { return m_items.value(index).data(); }
    W* at(int index) const { return m_items.value(index).data(); }
    bool contains(int index) const { return m_items.contains(index); }
    QList<int> indices() const { return m_items.keys(); }
    int count() const { return int(m_items.size()); }
    // -1 when the control is not an element.
    int indexOf(const QObject* control) const
    {
        for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
            if (it.value() == control)
                return it.key();
        return -1;
    }
    QList<W*> controls() const
    {
        QList<W*> out;
        for (const auto& p : m_items)
            if (p)
                out.append(p.data());
        return out;
    }

    // Connects a signal of every element to one handler taking the index;
    // the signal's own arguments are not passed on.
    template <class Signal>
    void on(Signal signal, std::function<void(int)> handler)
    {
        auto connect = [signal, handler](W* control, int index) {
            QObject::connect(control, signal, control, [handler, index] { handler(index); });
        };
        for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
            if (it.value())
                connect(it.value().data(), it.key());
        m_connectors.push_back(connect);
    }

private:
    QMap<int, QPointer<W>> m_items;
    std::vector<std::function<void(W*, int)>> m_connectors;
};
