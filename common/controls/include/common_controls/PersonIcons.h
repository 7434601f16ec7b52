// The people of the user lists, one per user category, drawn by the program, which has no icon
// files of its own.
#pragma once

#include <QColor>
#include <QIcon>

class CImageList;

// A person in the given coat colour, optionally with a cap.
QIcon PersonIcon(QColor coat, bool cap);
// A normal user, a member and a staff member: the images of the user categories 1, 2 and 3.
void AddUserCategoryIcons(CImageList& images);
