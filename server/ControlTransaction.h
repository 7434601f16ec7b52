// The writes a desk routine makes on one connection, held in one transaction and committed once,
// at Commit or at the end of the scope. When the connection already holds a transaction (a
// pass's, or the caller's), the writes join it and its holder commits them.
#pragma once

#include <iostream>
#include <utility>

#include "ADODBPtr.h"

class ControlTransaction {
public:
    explicit ControlTransaction(_Connection* connection) {
        LONG level = 0;
        if (connection != nullptr && SUCCEEDED(connection->BeginTrans(&level)))
            connection_ = connection;
    }
    ~ControlTransaction() { Commit(); }
    ControlTransaction(const ControlTransaction&) = delete;
    ControlTransaction& operator=(const ControlTransaction&) = delete;

    void Commit() {
        _Connection* connection = std::exchange(connection_, nullptr);
        if (connection == nullptr) return;
        const HRESULT hr = connection->CommitTrans();
        if (SUCCEEDED(hr)) return;
        std::cerr << "Corvala: the desk's writes could not be committed (0x" << std::hex
                  << static_cast<unsigned long>(hr) << std::dec << ")\n";
        connection->RollbackTrans();
    }

private:
    _Connection* connection_ = nullptr;
};
