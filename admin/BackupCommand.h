#pragma once
// The BACK UP item: asks for the backup file in the save dialog, writes the
// checked copy (admin/Backup.h) with its progress in a dialog over the
// program, and tells the user how it went.

#include <QString>

namespace BackupText {
inline const QString DialogTitle = QStringLiteral("Korvant ZRB (BACKUP) *AVOID SPACE IN BACKUP NAME");
inline const QString Filter = QStringLiteral("Korvant ZRB(*.bak)");
inline const QString Cancelled = QStringLiteral("Backup command cancelled, so backup not completed");
inline const QString Completed = QStringLiteral("Congradulation, process of Backup has completed");
// The progress dialog's text while the copy is written.
QString InProgress(const QString& fileName);
// The failure: the file named, then the cause.
QString Failed(const QString& fileName, const QString& cause);
} // namespace BackupText

void BackUpDatabase();
