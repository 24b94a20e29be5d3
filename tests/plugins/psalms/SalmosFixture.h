#pragma once
#include "plugins/psalms/frmSalmo.h"
#include "support/CorvaneFixture.h"

#include <QVector>

// The source's verse count of each psalm (index 0 is psalm 1).
const QVector<int>& sourceVerseCounts();
// Every psalm shipped: switched on with the last slice of the verses.
constexpr bool kAllPsalmsShipped = true;

// A program folder where the reader can load: a stand-in main program that
// notes how it was started, and the book made from the shipped content.
class SalmosFixture : public CorvaneFixture {
protected:
    void SetUp() override;

    // Loads the reader (not yet shown or activated).
    frmSalmo& reader();
    // Loads, shows and activates it once.
    frmSalmo& shownReader();
    static void activate(frmSalmo& form);
    // Rewrites the preferences row of sm.mdb before the reader loads.
    void setPrefs(const QString& fonte, const QString& estilo, const QString& tamanho, const QString& cor,
                  const QString& fundo, const QString& abertura, const QString& salmo);
    // The last psalm the book holds.
    int lastShippedPsalm();
    // What the stand-in main program noted ("minimized" per start).
    QString mainProgramLog() const;
};
