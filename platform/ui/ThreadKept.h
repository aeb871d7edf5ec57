#pragma once
// What a thread keeps from paint to paint of what it made of fonts: Qt's font data belongs to a
// thread, so each thread keeps its own T, made at its first call. A thread's T is freed as its
// QThread finishes, while Qt's font data of that thread still lives: a thread of the pool ends
// after some idle time, and its T would be left with nothing pointing at it. The main thread
// never finishes: its T stays until exit, as nothing of a font may outlive the application.
#include <QObject>
#include <QThread>

template <class T>
T& ThreadKept() {
  static thread_local T* kept = nullptr;
  if (!kept) {
    kept = new T;
    // Undone as it runs: a connection holds on to its thread's data, and the thread object Qt
    // makes for a thread it did not start would never be freed. Such a thread finishes after its
    // thread_local objects are gone: the handle lives on the heap.
    auto* freeing = new QMetaObject::Connection;
    QThread* thread = QThread::currentThread();
    *freeing = QObject::connect(
        thread, &QThread::finished, thread,
        [freeing] {
          QObject::disconnect(*freeing);
          delete freeing;
          delete kept;
          kept = nullptr;
        },
        Qt::DirectConnection);
  }
  return *kept;
}
