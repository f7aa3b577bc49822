#pragma once
// The hidden part files a file is written under beside its chosen name
// (".NAME.…part"), so that it is never seen half written under that name.

#include <QString>

// What of the chosen file name a part file's name holds: the name itself
// where it is short. A long one is cut to its first characters with a
// digest of the whole after them, since a name the file system takes (255
// bytes) would pass that limit once a part's additions are made to it; the
// digest still tells the parts of one name from another's.
QString PartFileStem(const QString& fileName);
