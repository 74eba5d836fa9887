// CStringList: a list of strings walked by POSITION, shaped like the
// framework's. Growth that cannot be had is reported (AddTail null) instead
// of thrown. Portable.
#pragma once

#include "afx/AfxString.h"
#include "afx/afxtypes.h"

#include <new>

struct __POSITION {};
typedef __POSITION* POSITION;

class CStringList {
public:
    // The block size is a sizing hint of the framework's list; nodes are made one by one here.
    explicit CStringList(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
    ~CStringList() { RemoveAll(); }
    CStringList(const CStringList&) = delete;
    CStringList& operator=(const CStringList&) = delete;

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    // The new node's position, or null when memory runs out.
    POSITION AddTail(LPCSTR text)
    {
        Node* node = new (std::nothrow) Node;
        if (!node)
            return nullptr;
        node->data = text;
        if (m_tail)
            m_tail->next = node;
        else
            m_head = node;
        m_tail = node;
        ++m_count;
        return Position(node);
    }
    void RemoveAll()
    {
        while (m_head) {
            Node* next = m_head->next;
            delete m_head;
            m_head = next;
        }
        m_tail = nullptr;
        m_count = 0;
    }

    POSITION GetHeadPosition() const { return Position(m_head); }
    // The string at pos; pos moves to the next node (null after the last).
    CString& GetNext(POSITION& pos) { return Step(pos)->data; }
    const CString& GetNext(POSITION& pos) const { return Step(pos)->data; }
    const CString& GetHead() const { return m_head->data; }
    // The first node after startAfter (or from the head) that equals text exactly; null when none.
    POSITION Find(LPCSTR text, POSITION startAfter = nullptr) const
    {
        for (Node* node = startAfter ? NodeAt(startAfter)->next : m_head; node; node = node->next)
            if (node->data == text)
                return Position(node);
        return nullptr;
    }

private:
    struct Node {
        Node* next = nullptr;
        CString data;
    };
    static POSITION Position(Node* node) { return reinterpret_cast<POSITION>(node); }
    static Node* NodeAt(POSITION pos) { return reinterpret_cast<Node*>(pos); }
    static Node* Step(POSITION& pos)
    {
        Node* node = NodeAt(pos);
        pos = Position(node->next);
        return node;
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    INT_PTR m_count = 0;
};
