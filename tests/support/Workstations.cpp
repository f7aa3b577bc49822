/*
 * Runs each workstation on its own thread with its own connection. A std::barrier sized to the
 * number of workers makes every thread finish look for a round before any starts save. Each thread
 * keeps its errors in its own list, and the lists are joined in worker order after all threads
 * end.
 */
#include "support/Workstations.h"

#include <barrier>
#include <thread>
#include <vector>

namespace TestSupport {

QStringList RunWorkstations(const TempDatabase& tmp, const QString& name, int workers, int rounds,
                            const std::function<void(Workstation&)>& look,
                            const std::function<void(Workstation&)>& save)
{
    std::barrier sync(workers);
    std::vector<QStringList> errors(static_cast<size_t>(workers));
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            QStringList& mine = errors[size_t(w)];
            DbConnection conn(QStringLiteral("%1-%2").arg(name).arg(w));
            QString error;
            if (!tmp.open(conn, &error)) {
                mine << error;
                // A worker that cannot open leaves the barrier, so the others' rounds no longer
                // wait for it.
                sync.arrive_and_drop();
                return;
            }
            for (int r = 0; r < rounds; ++r) {
                Workstation ws{conn, w, r, mine};
                if (look) {
                    try {
                        look(ws);
                    } catch (const DbError& e) {
                        mine << e.message();
                    }
                }
                // A DbError from look is caught above, so the thread still arrives here and does
                // not hold the others back.
                sync.arrive_and_wait();
                try {
                    save(ws);
                } catch (const DbError& e) {
                    mine << e.message();
                }
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    QStringList all;
    for (const QStringList& e : errors)
        all << e;
    return all;
}

} // namespace TestSupport
