// Writes data/sql/cadastro/astros.sql: the twelve sign texts of the
// installation, composed here as formatted documents and stored as the
// markup of the suite's own rich-text writer. Run by hand when a text
// changes; the script it prints is committed.
//
//   signtexts > data/sql/cadastro/astros.sql
#include "platform/controls/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <QTextStream>

namespace {

// One row of kSigns. The entries there are filled by position and all six fields have the same
// type, so changing the order here without changing the table swaps texts with no complaint from
// the compiler. The pointers refer to string literals, so nothing is owned or freed.
struct Sign {
    // Used twice: in the heading of the document and, as plain text, in the signo column.
    const char* name;
    // A #rrggbb value for the style attributes in html(). Keep it ASCII, because it is read there
    // as Latin-1 while the other fields are read as UTF-8.
    const char* colour;
    // The italic line under the name: element, mode and ruler, parted by middle dots, as in "Fogo
    // · Cardinal · Regente: Marte".
    const char* nature;
    const char* first;
    const char* second;
    // Starts in lower case because html() sets it right after the label "Conselho:".
    const char* advice;
};

// Our own words. <b>, <i> and <u> mark the words the texts stress.
const Sign kSigns[] = {
    {"Áries", "#b22222", "Fogo · Cardinal · Regente: Marte",
     "Primeiro signo do zodíaco, Áries abre o ano astrológico junto com o outono do hemisfério sul. "
     "Seus nativos costumam ser <b>pioneiros</b>: gostam de começar projetos, tomar a iniciativa e "
     "enfrentar os desafios de frente.",
     "A energia é alta e a paciência, curta. O ariano fala o que pensa, decide depressa e raramente "
     "guarda rancor: a irritação vem e vai como uma faísca. No trabalho, brilha onde há "
     "<u>competição</u> e metas claras.",
     "antes de partir para a próxima aventura, termine a anterior. A coragem rende mais quando vem "
     "acompanhada de um pouco de planejamento."},
    {"Touro", "#2e7d32", "Terra · Fixo · Regente: Vênus",
     "Touro é o signo da <b>estabilidade</b>. Seus nativos apreciam o conforto, a boa mesa, a música "
     "e tudo o que se pode tocar e guardar.",
     "Persistente, o taurino constrói devagar e com firmeza; quando se compromete, cumpre. Mudanças "
     "bruscas o incomodam, e a <i>teimosia</i> aparece quando ele se sente pressionado.",
     "a segurança que você busca também está nas pessoas, não apenas nas coisas. Permita-se "
     "experimentar algo novo de vez em quando."},
    {"Gêmeos", "#f9a825", "Ar · Mutável · Regente: Mercúrio",
     "Curioso e comunicativo, Gêmeos quer saber um pouco de tudo. Conversa com facilidade, aprende "
     "depressa e se adapta a ambientes diferentes.",
     "A mente geminiana trabalha em várias frentes ao mesmo tempo, o que traz <i>versatilidade</i>, "
     "mas também <u>dispersão</u>. Rotina demais o entedia; livros, viagens curtas e boas conversas "
     "o renovam.",
     "escolha uma ideia e leve-a até o fim. Anotar os planos ajuda a não perdê-los pelo caminho."},
    {"Câncer", "#546e7a", "Água · Cardinal · Regente: Lua",
     "Regido pela Lua, Câncer é o signo do <b>lar</b> e da memória. Seus nativos são sensíveis, "
     "protetores e muito ligados à família e aos amigos de longa data.",
     "O canceriano percebe o humor dos outros antes que digam uma palavra. Guarda lembranças, "
     "fotografias e receitas, e se sente melhor quando tem um canto seu para se recolher. Como a "
     "Lua, tem <i>fases</i>: ora expansivo, ora reservado.",
     "cuide de si com o mesmo carinho que dedica aos outros, e diga o que sente em vez de esperar "
     "que adivinhem."},
    {"Leão", "#e65100", "Fogo · Fixo · Regente: Sol",
     "Leão é regido pelo Sol e, como ele, gosta de estar no centro. <b>Generoso</b>, caloroso e "
     "expressivo, o leonino ilumina os ambientes por onde passa.",
     "Tem talento para <u>liderar</u> e para animar grupos, e leva a lealdade a sério. O orgulho, "
     "porém, pode pesar: as críticas doem mais do que ele deixa transparecer.",
     "reconheça também o brilho de quem está ao seu lado. A admiração que você oferece volta "
     "multiplicada."},
    {"Virgem", "#6d4c41", "Terra · Mutável · Regente: Mercúrio",
     "Atento aos detalhes, Virgem é o signo do <b>método</b> e do serviço. Seus nativos gostam de "
     "organizar, aperfeiçoar e ser úteis.",
     "O virginiano analisa antes de agir e raramente deixa algo pela metade. Cuida da saúde, da "
     "alimentação e da agenda com disciplina. O <i>perfeccionismo</i>, quando exagerado, vira "
     "autocrítica.",
     "nem tudo precisa estar perfeito para ser bom. Reserve um tempo sem lista de tarefas."},
    {"Libra", "#ad1457", "Ar · Cardinal · Regente: Vênus",
     "Libra busca o <b>equilíbrio</b> e a harmonia. Diplomático e gentil, o libriano tem senso de "
     "justiça e gosto apurado para a arte e a beleza.",
     "Prefere conversar a brigar e sabe ver os dois lados de uma questão, o que às vezes torna as "
     "decisões demoradas. Vive bem a dois e valoriza as <u>parcerias</u>, no amor e nos negócios.",
     "ouvir a todos é uma virtude; decidir também. Confie no seu próprio julgamento."},
    {"Escorpião", "#4a148c", "Água · Fixo · Regentes: Plutão e Marte",
     "Intenso e reservado, Escorpião sente tudo com profundidade. Seus nativos são "
     "<b>determinados</b>, observadores e dificilmente se deixam enganar.",
     "O escorpiano não faz nada pela metade: quando se dedica a alguém ou a um projeto, entrega-se "
     "por inteiro. Tem grande capacidade de <i>transformação</i> e costuma sair das crises mais "
     "forte.",
     "deixe o passado onde ele está. Perdoar não é esquecer: é seguir adiante mais leve."},
    {"Sagitário", "#1565c0", "Fogo · Mutável · Regente: Júpiter",
     "Sagitário é o viajante do zodíaco. <b>Otimista</b>, franco e bem-humorado, o sagitariano quer "
     "conhecer lugares, culturas e ideias.",
     "Gosta de estudar, de filosofar e de ensinar o que aprendeu. A <u>liberdade</u> é essencial: "
     "regras sem sentido o sufocam. A sinceridade, às vezes, chega sem filtro.",
     "o horizonte continua lá amanhã. Cumpra as promessas de hoje antes de partir."},
    {"Capricórnio", "#37474f", "Terra · Cardinal · Regente: Saturno",
     "Capricórnio é o signo da <b>responsabilidade</b> e da ambição bem planejada. Paciente, o "
     "capricorniano sobe a montanha um passo de cada vez.",
     "Sério no trabalho e fiel aos compromissos, ganha respeito com o tempo. Por trás da reserva há "
     "um humor seco e um afeto que se mostra em <i>gestos práticos</i>.",
     "o sucesso também se comemora. Descanse sem culpa."},
    {"Aquário", "#00838f", "Ar · Fixo · Regentes: Urano e Saturno",
     "Aquário olha para o futuro. <b>Original</b> e independente, o aquariano gosta de ideias novas, "
     "de tecnologia e de causas coletivas.",
     "Faz amigos com facilidade e respeita a liberdade de cada um. Pode parecer distante, mas pensa "
     "muito no <u>bem comum</u>. Não gosta de ser enquadrado e costuma fazer as coisas do seu "
     "próprio jeito.",
     "as grandes ideias ganham força quando você também cuida das pessoas próximas."},
    {"Peixes", "#283593", "Água · Mutável · Regentes: Netuno e Júpiter",
     "Último signo do zodíaco, Peixes reúne <b>sensibilidade</b>, imaginação e compaixão. O "
     "pisciano sente o mundo à sua volta como poucos.",
     "Artista por natureza, expressa-se na música, na poesia e no cuidado com os outros. Sonha "
     "acordado e às vezes foge da realidade quando ela pesa demais; a <i>intuição</i> raramente o "
     "engana.",
     "proteja a sua sensibilidade com alguns limites. Dizer não também é uma forma de cuidar."},
};

// Lays one sign out as a centred heading, two justified paragraphs and an indented piece of
// advice. The fields go in unescaped so that their <b>, <i> and <u> work as tags; a literal < or &
// in a text therefore has to be written as an entity.
QString html(const Sign& s)
{
    const QString colour = QLatin1String(s.colour);
    // The arguments below follow the numbers %1 to %6. %1 stands in two places, so one colour
    // paints both the name and the advice label: for Áries both become #b22222. Passing all six to
    // a single arg() call fills them in one pass, so a percent sign followed by a digit inside a
    // text is not taken for a placeholder.
    return QStringLiteral("<p align=\"center\"><span style=\"font-size:15pt; font-weight:bold; color:%1\">%2</span>"
                          "<br/><span style=\"font-size:10pt; font-style:italic\">%3</span></p>"
                          "<p align=\"justify\">%4</p>"
                          "<p align=\"justify\">%5</p>"
                          "<p style=\"margin-left:24px; margin-right:24px\"><b><span style=\"color:%1\">Conselho:</span></b> %6</p>")
        .arg(colour, QString::fromUtf8(s.name), QString::fromUtf8(s.nature), QString::fromUtf8(s.first),
             QString::fromUtf8(s.second), QString::fromUtf8(s.advice));
}

// Makes an SQL string literal by doubling each single quote and wrapping the result in quotes:
// d'água becomes 'd''água'. Backslashes, which RTF is full of, pass through unchanged, so the
// script relies on a database that reads them as ordinary characters in a literal. The parameter
// is a copy, since replace() edits it in place.
QString sqlText(QString s)
{
    return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the application object, which picks its platform plugin while being
    // constructed. Offscreen lets the tool run without a display; a value already set by the
    // caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A GUI application rather than a core one, because text documents need the font system.
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    // The names and texts carry accents, so the encoding is fixed here and not left to a default.
    out.setEncoding(QStringConverter::Utf8);
    // Opens the VALUES list that the loop fills and the last statement closes; the three pieces
    // form one SQL statement.
    out << "-- The twelve sign texts, browsed by marca. Written by tools/signtexts\n"
           "-- with the suite's rich-text writer; change them there. Filled only\n"
           "-- when the table is empty, so the same file completes an older book.\n"
           "WITH v (signo, texto, marca) AS (VALUES\n";
    const int n = int(std::size(kSigns));
    for (int i = 0; i < n; ++i) {
        // A new document for each sign, so no formatting carries over from the previous one.
        QTextDocument doc;
        // Applies wherever html() gives no size of its own: the paragraphs get 11 points, while
        // the heading spans keep their 15 and 10.
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPointSize(11);
        doc.setDefaultFont(font);
        doc.setHtml(html(kSigns[i]));
        // marca is the position in kSigns counted from 1, so Áries gets 1 and Peixes 12, and
        // reordering the table renumbers the signs. The comma depends on a row following: at i =
        // 11 the test 12 < 12 fails and the list ends without one.
        out << "(" << sqlText(QString::fromUtf8(kSigns[i].name)) << ", " << sqlText(RtfWriter::write(doc)) << ", "
            << (i + 1) << ")" << (i + 1 < n ? ",\n" : "\n");
    }
    // The condition looks at the whole table, not at single signs: one existing row is enough for
    // nothing to be inserted. Running the script again thus adds no duplicates, but it also leaves
    // texts already stored as they are.
    out << ")\nINSERT INTO astros (signo, texto, marca)\n"
           "SELECT signo, texto, marca FROM v WHERE NOT EXISTS (SELECT 1 FROM astros);\n";
    return 0;
}
