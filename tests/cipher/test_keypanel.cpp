/*
 * Exercises the panel that takes a cipher key and uses it to encipher or decipher an appointment.
 * FakeAppointment plays the book's record and keeps what is shown apart from what is saved, so a
 * test can see whether a failed save was undone. The tests hand the record's cript to the panel
 * through setCript, and again after enciphering, before they look at the buttons. Messages are
 * read from the dialogs the fixture records.
 */
#include "cipher/KeyPanel.h"
#include "cipher/modWheelEncryptDecypt.h"
#include "support/CorvaneFixture.h"

namespace {

// An appointment as the book holds it: what its boxes show and what is saved.
class FakeAppointment : public CipherRecord {
public:
    FakeAppointment(const QStringList& texts) : boxes(texts), stored(texts) {}

    QStringList plainTexts() const override { return boxes; }
    // The boxes and cript change before the save can fail, as in an edit under way. After a
    // failure they differ from the stored copies until cancelEdit is called.
    bool storeEnciphered(const QStringList& cipherTexts, QString& reason) override
    {
        ++stores;
        boxes = cipherTexts;
        cript = QStringLiteral("sim");
        if (failSave) {
            reason = QStringLiteral("O disco está cheio.");
            return false;
        }
        stored = boxes;
        storedCript = cript;
        return true;
    }
    // Goes back to the last successful save, cript included.
    void cancelEdit() override
    {
        boxes = stored;
        cript = storedCript;
    }

    QStringList boxes;
    QStringList stored;
    QString cript = QStringLiteral("nao");
    QString storedCript = QStringLiteral("nao");
    bool failSave = false;
    // Counts attempts, failed ones too, so 0 proves that the record was not touched.
    int stores = 0;
};

const QString kSubject = QString::fromUtf16(u"Consulta médica");
const QString kDetails = QString::fromUtf16(u"Levar os exames\r\nDr. Álvaro, sala 12");

class KeyPanelTest : public CorvaneFixture {
protected:
    // The book whose panel it is.
    QWidget book;
};

} // namespace

TEST_F(KeyPanelTest, ButtonsFollowTheKeyLengthAndTheRecordsCript)
{
    KeyPanel panel(&book);
    // The steps run in order on one panel, and both the key and the cript carry over. When "nao"
    // comes back near the end, Encipher is enabled because "abcd" is still the key.
    const struct {
        bool isKey;
        const char* value;
        bool encipher;
        bool decipher;
    } steps[] = {
        {false, "nao", false, false},
        {true, "abc", false, false},
        {true, "abcd", true, false},   // the fourth character
        {true, "abc", false, false},   // back to three
        {true, "abcd", true, false},
        {false, "sim", false, true},   // moved to an enciphered appointment
        {false, "", false, true},      // no current record: unchanged
        {false, "Sim", false, true},   // compared exactly: unchanged
        {false, "nao", true, false},
        {true, "", false, false},      // the key box cleared after an action
    };
    for (const auto& s : steps) {
        if (s.isKey)
            panel.setKey(QString::fromUtf8(s.value));
        else
            panel.setCript(QString::fromUtf8(s.value));
        EXPECT_EQ(panel.encipherEnabled(), s.encipher) << s.value;
        EXPECT_EQ(panel.decipherEnabled(), s.decipher) << s.value;
    }
}

TEST_F(KeyPanelTest, CifrarThenDecifrarGivesTheOriginalBack)
{
    FakeAppointment appointment({kSubject, kDetails});
    KeyPanel panel(&book);
    panel.setCript(appointment.cript);
    panel.setKey(QStringLiteral("s3gr3do"));

    ASSERT_TRUE(panel.encipher(appointment));
    EXPECT_EQ(appointment.storedCript, QStringLiteral("sim"));
    ASSERT_EQ(appointment.stored.size(), 2);
    // Enciphering replaces characters one for one, so the lengths must match, line break included.
    EXPECT_EQ(appointment.stored[0].size(), kSubject.size());
    EXPECT_EQ(appointment.stored[1].size(), kDetails.size());
    EXPECT_NE(appointment.stored[0], kSubject);
    EXPECT_TRUE(dialogs.messages().isEmpty());

    panel.setCript(appointment.cript);
    EXPECT_FALSE(panel.encipherEnabled()); // never twice
    ASSERT_TRUE(panel.decipherEnabled());
    // Texts are joined with an empty line between them, the form in which the viewer gets an
    // appointment.
    EXPECT_EQ(panel.decipher(appointment.stored), kSubject + QStringLiteral("\r\n\r\n") + kDetails);
    EXPECT_EQ(appointment.stored, appointment.boxes); // deciphering stores nothing
}

TEST_F(KeyPanelTest, FailedSaveLeavesTheRecordAsItWasAndSaysWhy)
{
    FakeAppointment appointment({kSubject, kDetails});
    appointment.failSave = true;
    KeyPanel panel(&book);
    panel.setCript(appointment.cript);
    panel.setKey(QStringLiteral("s3gr3do"));

    EXPECT_FALSE(panel.encipher(appointment));
    // The boxes held cipher text when the save failed, so finding the plain texts shows that the
    // edit was cancelled.
    EXPECT_EQ(appointment.boxes, QStringList({kSubject, kDetails}));
    EXPECT_EQ(appointment.cript, QStringLiteral("nao"));
    EXPECT_EQ(appointment.storedCript, QStringLiteral("nao"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.lastMessage()->style, Msg::Critical);
    EXPECT_TRUE(dialogs.lastMessage()->prompt.contains(QStringLiteral("O disco está cheio.")));
}

TEST_F(KeyPanelTest, KeyTheWheelsCannotTakeIsRefusedWithoutTouchingTheRecord)
{
    FakeAppointment appointment({kSubject, kDetails});
    KeyPanel panel(&book);
    panel.setCript(appointment.cript);
    // Long enough to enable the button, but no wheel exists for its accented letters. The key is
    // therefore refused on use, not while it is typed.
    panel.setKey(QString::fromUtf16(u"coração"));
    ASSERT_TRUE(panel.encipherEnabled()); // the panel takes any key of four or more

    EXPECT_FALSE(panel.encipher(appointment));
    EXPECT_EQ(appointment.stores, 0);
    EXPECT_EQ(appointment.boxes, QStringList({kSubject, kDetails}));
    EXPECT_EQ(panel.decipher({kSubject}), std::nullopt);
    // One message from encipher and one from decipher.
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.lastMessage()->style, Msg::Exclamation);
}
