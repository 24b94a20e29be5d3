/*
 * Builds the statements that find contacts and those behind the printed listings, and holds the
 * fixed word lists that go with them. The by... functions return a statement with placeholders and
 * its values apart, while the listing statements are complete text with any value written in as a
 * literal. A month name passes through monthPattern() to become a fragment that is looked for
 * inside the stored dd/mm/yyyy text.
 */
#include "contacts/ContactSearches.h"

#include "platform/db/LikePattern.h"
#include "platform/db/Types.h"

namespace ContactSearches {

const QStringList& monthNames()
{
    // The order is part of the meaning, because monthPattern() takes the month number from the
    // position in this list.
    static const QStringList names = {
        QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"), QStringLiteral("Abril"),
        QStringLiteral("Maio"), QStringLiteral("Junho"), QStringLiteral("Julho"), QStringLiteral("Agosto"),
        QStringLiteral("Setembro"), QStringLiteral("Outubro"), QStringLiteral("Novembro"), QStringLiteral("Dezembro")};
    return names;
}

const QStringList& signNames()
{
    static const QStringList names = {
        QStringLiteral("Aquário"), QStringLiteral("Peixes"), QStringLiteral("Áries"), QStringLiteral("Touro"),
        QStringLiteral("Gêmeos"), QStringLiteral("Câncer"), QStringLiteral("Leão"), QStringLiteral("Virgem"),
        QStringLiteral("Libra"), QStringLiteral("Escorpião"), QStringLiteral("Sagitário"), QStringLiteral("Capricórnio")};
    return names;
}

const QStringList& kinds()
{
    static const QStringList names = {
        QStringLiteral("Aniversariantes"), QStringLiteral("Interesse"), QStringLiteral("Profissão"),
        QStringLiteral("Cidade"), QStringLiteral("Bairro"), QStringLiteral("Idade"), QStringLiteral("Signo")};
    return names;
}

std::optional<QString> monthPattern(const QString& name)
{
    const int at = monthNames().indexOf(name);
    if (at < 0)
        return std::nullopt;
    // "Março" is at index 2, so 3 is padded to two digits and gives "/03/". The slash on both
    // sides keeps a day from matching: "03/11/1990" does not contain "/03/".
    return QStringLiteral("/%1/").arg(at + 1, 2, 10, QLatin1Char('0'));
}

QString containsPattern(const QString& term)
{
    // The outer percent signs are added after the term has been converted, so they stay wildcards
    // while those typed in the term do not.
    return QLatin1Char('%') + Db::likePattern(term) + QLatin1Char('%');
}

ContactSources::Source byText(const QString& field, const QString& term)
{
    // A column name cannot be a bound parameter, so it is quoted into the text and the term alone
    // is bound. The escape clause names the backslash that containsPattern() relies on.
    return {QStringLiteral("Select * from contatos where %1 like ? escape '\\'").arg(Db::quoteIdentifier(field)),
            {containsPattern(term)}};
}

ContactSources::Source byBirth(const QString& pattern)
{
    // There is no escape clause here, so the pattern must be plain date text such as "/03/" or
    // "05/03/".
    return {QStringLiteral("Select * from contatos where nascimento like ?"),
            {QStringLiteral("%") + pattern + QStringLiteral("%")}};
}

ContactSources::Source bySign(const QString& sign)
{
    return {QStringLiteral("Select * from contatos where signo like ?"),
            {QStringLiteral("%") + sign + QStringLiteral("%")}};
}

// The comparison is with the stored idade column, not with an age worked out from the birth date.
// byAge(40, 30) binds 30 and then 40.
ContactSources::Source byAge(int a, int b)
{
    // BETWEEN finds nothing when its bounds come the wrong way round.
    return {QStringLiteral("Select * from contatos where idade between ? and ?"),
            {std::min(a, b), std::max(a, b)}};
}

Listing listing(int option)
{
    // Options count from 0 and the names from 1, so option 0 gives pContatos1 and pContatos1.rpt.
    const QString name = QStringLiteral("pContatos%1").arg(option + 1);
    return {name, name + QStringLiteral(".rpt")};
}

QString dossierStatement(qint64 key)
{
    return QStringLiteral("SELECT * FROM contatos where codigo= ") + Db::sqlLiteral(QVariant(qlonglong(key)));
}

QString phonesStatement()
{
    return QStringLiteral("SELECT nome, telresid, telcel, teltrab, ramal FROM contatos ");
}

QString mailingStatement()
{
    return QStringLiteral("SELECT nome, endereco, bairro, cidade, uf, cep, país FROM contatos where maladireta <> 0");
}

QString birthdaysStatement(const QString& monthPattern)
{
    return QStringLiteral("Select nascimento, nome from contatos where nascimento like ")
        + Db::sqlLiteral(QString(QStringLiteral("%") + monthPattern + QStringLiteral("%")));
}

}
