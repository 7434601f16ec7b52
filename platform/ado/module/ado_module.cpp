// The module's class table: the three creatable classes, in registration order.
#include "ADODB.h"
#include "com/module.h"
#include "command.h"
#include "connection.h"
#include "recordset.h"

const com::ModuleInfo& com::ThisModule() {
    static const com::ClassEntry classes[] = {
        com::ClassOf<ado::CConnection>(CoClass_Connection),
        com::ClassOf<ado::CCommand>(CoClass_Command),
        com::ClassOf<ado::CRecordset>(CoClass_Recordset),
    };
    static const com::ModuleInfo module{&TypeLib_ADODB, classes};
    return module;
}
