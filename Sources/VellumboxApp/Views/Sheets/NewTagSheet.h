#pragma once
// The sheet that names a new tag, gives it a colour and applies it to the messages it was
// opened for (OrganisationModel::beginNewTag). It edits only the organisation model's
// newTagName and newTagColour; a name the archive has already (letter case aside) is
// announced, and confirming then adds the messages to that tag.
#include <QCoreApplication>
#include "VellumboxApp/Model/OrganisationModel.h"

class QDialog;
class QWidget;

namespace vb {


QDialog* makeNewTagSheet(OrganisationModel& model, QWidget* window);

}  // namespace vb
