#pragma once
#include <QImage>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QThreadPool;
class QWidget;

// A picture read off the window's thread. A window keeps one reading for
// each place it shows pictures: a newer start drops the result of the older
// one, and a reading destroyed with its window drops its result. The decode
// itself cannot be stopped midway, so it runs to its end on a pool the
// program never waits for: a close ends at once, whatever file was chosen.
class PictureReading : public QObject {
    Q_OBJECT
public:
    // The picture read, and where the window shows it smaller, a copy
    // already scaled to that size (scaling a large picture takes seconds).
    struct Result {
        QImage picture;
        QImage shown;
        QSize natural;   // the file's own size, when picture is a reduced copy
    };
    using Job = std::function<Result()>;
    using Done = std::function<void(const Result&)>;

    // While a read is under way the window's pointer says the program is busy,
    // and the window still answers.
    explicit PictureReading(QWidget* window);
    ~PictureReading() override;

    // Runs job on the pool; done gets its picture on this object's thread,
    // unless another start or cancel() came first.
    void start(Job job, Done done);
    void cancel();
    bool isReading() const { return m_current != nullptr; }

    // Decodes under way in the whole program, dropped ones included.
    static int running();
    // The pool that reads pictures; its threads are never joined.
    static QThreadPool& pool();
    // Runs work of one's own on that pool, counted among the decodes under
    // way (an animation's next frame); it posts its result itself.
    static void run(std::function<void()> work);
    // Counts, for its scope, a decode running on a pool of one's own (a
    // thumbnail) among the decodes under way, so the end does not wait for it.
    class Counted {
    public:
        Counted();
        ~Counted();
        Counted(const Counted&) = delete;
        Counted& operator=(const Counted&) = delete;
    };
    // Ends the process with code when a decode is still under way: the
    // program's teardown would otherwise run beside it (or wait for it).
    // Returns when nothing is being read.
    static void endUnlessReading(int code);

private:
    struct Ticket;
    void finished(const std::shared_ptr<Ticket>& ticket, const Result& result);
    void drop();

    QPointer<QWidget> m_window;
    std::shared_ptr<Ticket> m_current;
    Done m_done;
};
